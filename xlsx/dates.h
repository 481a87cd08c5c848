// Date-times of the two forms a cell can hold: a serial day number in the workbook's date
// system (a number cell with a date format), or ISO 8601 text (a t="d" cell).
#pragma once

#include <optional>
#include <string_view>

#include "xlsx/cell_value.h"

namespace xlsx {

// The 1900 system counts from 1899-12-30 but believes in 29 February 1900: serials below
// 60 land one day later (1 is 1900-01-01, 60 is 1900-02-28, 61 is 1900-03-01). The 1904
// system counts from 1904-01-01. The day's fraction is rounded to microseconds. Nothing
// for a negative serial or one past 9999-12-31: such a cell stays a number.
std::optional<DateTime> serial_to_date_time(double serial, bool date1904);

// "2023-01-05", "2023-01-05T13:04:05", "2023-01-05T13:04:05.12Z", "...+01:00". A date
// alone gives has_time false. Digits past microseconds are dropped; a zone is ignored.
std::optional<DateTime> parse_iso_date_time(std::string_view text);

}  // namespace xlsx
