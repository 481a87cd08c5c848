// The shared conversions: cents, kilometres, date text, national number text, the
// international telephone number, euros from cents and the cell coordinate text. Pure
// functions apart from getDecimalint's log line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/value_text.h"

namespace input {

// 2^63: the first double above every int64 value; -2^63 is the lowest int64 itself.
inline constexpr double two_to_63 = 9223372036854775808.0;

// Euros to cents: integers times 100 exactly; decimals times 100 in double precision, the
// product rounded to the nearest integer with halves to the even one. Writes the debug
// line "getDecimalInt --> <cents>". Any other value gives 0: the outputs are built beside
// the checks and may meet a row that its checks then refuse.
std::int64_t getDecimalint(const CellValue& amount);

// The cents of a number, or nullopt when they do not fit a 64-bit integer or the number
// is not finite (or the value is no number). Validation uses it to refuse such amounts.
std::optional<std::int64_t> amount_in_cents(const CellValue& amount);

// Kilometres rounded up to a whole number: 12.1 gives 13, -1.5 gives -1. Any value that
// km_rounded_up refuses gives 0, as in getDecimalint.
std::int64_t roundkm(const CellValue& km);

// The kilometres rounded up, or nullopt when that does not fit a 64-bit integer or the
// number is not finite (or the value is no number). Validation uses it to refuse them.
std::optional<std::int64_t> km_rounded_up(const CellValue& km);

// "dd-mm-yyyy" of the date part.
std::string write_date(const DateTime& date);

// The value text filled on the left with "0" to 11 characters (after a leading sign).
std::string national_number_text(const CellValue& value);

// A telephone number in the international form ("03 234 56 78" becomes "+3232345678",
// "0032 3 234 56 78" and "+32 3 234 56 78" too: spaces, dots, slashes, hyphens and brackets
// go), or nothing when the text is no number that form can hold (9 to 15 digits after +).
std::optional<std::string> international_phone(std::string_view number);

// Cents to euros, rounded to `decimals` places (halves to even), as a double.
double divgetal(std::int64_t cents, int decimals);

// "(row,index)", e.g. (4,0) for A4.
std::string Geef_coordinate(std::uint32_t row, std::size_t index);

}  // namespace input
