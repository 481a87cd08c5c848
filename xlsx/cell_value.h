// The typed value of one worksheet cell, as the workbook stores it.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <variant>

namespace xlsx {

// A calendar date with a time of day. `has_time` is false only for a stored ISO date
// that carries no time part at all; a date cell read from a serial number always has one
// (midnight for a plain date). `has_date` is false only for a stored ISO time of day
// without a date: it reads on the spreadsheet's day zero, as the same time typed into a
// cell does, but is no date a field can take.
struct DateTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
    bool has_time = true;
    bool has_date = true;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// empty | integer | decimal | text | truth value | date-time
using CellValue = std::variant<std::monostate, std::int64_t, double, std::string, bool, DateTime>;

}  // namespace xlsx
