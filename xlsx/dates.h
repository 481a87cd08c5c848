// Date-times of the two forms a cell can hold: a serial day number in the workbook's date
// system (a number cell with a date format), or ISO 8601 text (a t="d" cell).
#pragma once

#include <optional>
#include <string_view>

#include "xlsx/cell_value.h"

namespace xlsx {

// The 1900 system counts from 1899-12-30 but believes in 29 February 1900: serials below
// 60 land one day later (1 is 1900-01-01, 60 is 1900-02-28, 61 is 1900-03-01). The 1904
// system counts from 1904-01-01. The time of day is rounded to the millisecond, the
// spreadsheet's own precision, so that the noise of the binary fraction never shows
// (13:45:22 stays 13:45:22, not 13:45:22.000001). Nothing for a negative serial or one
// past 9999-12-31: such a cell stays a number.
std::optional<DateTime> serial_to_date_time(double serial, bool date1904);

// "2023-01-05", "2023-01-05T13:04:05", "2023-01-05T13:04:05.12Z", "...+01:00". A date
// alone gives has_time false. The time is rounded to the millisecond like a serial's; a
// zone is ignored. A time alone ("23:44:51.894", "10:10:10") reads on day zero of the
// workbook's date system, as serial 0 plus that time would, with has_date false.
std::optional<DateTime> parse_iso_date_time(std::string_view text, bool date1904);

}  // namespace xlsx
