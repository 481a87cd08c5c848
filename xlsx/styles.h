// Cell formats from the styles part: for each cellXfs entry (a cell's `s` index), whether
// its number format shows a date or a time, so that the cell's number is a date-time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/package.h"

namespace xlsx {

// Built-in number formats 14-22 (dates, times, date-times) and 45-47 (minutes/seconds).
bool is_date_format_id(std::uint32_t id);

// A custom format code shows a date or time when it uses d, m, y, h or s as a code, that
// is outside quoted text, backslash escapes, _x/*x padding and [colour]/[condition]
// brackets; the elapsed-time brackets [h], [mm], [ss] do count.
bool is_date_format_code(std::string_view code);

// Reads `part` (styles.xml) into one flag per cellXfs entry, in order.
[[nodiscard]] bool read_date_styles(const Package& package, const std::string& part,
                                    std::vector<bool>& date_styles, Error& error);

}  // namespace xlsx
