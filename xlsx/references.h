// Cell references in A1 form: column letters to numbers and back, "B3" to row and column,
// all checked against the sheet bounds (A1 to XFD1048576).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xlsx {

struct CellPosition {
    std::uint32_t row = 0;     // 1-based
    std::uint32_t column = 0;  // 1-based
};

// "A" is 1, "XFD" is 16384; either case. Nothing when empty, not letters or past XFD.
std::optional<std::uint32_t> parse_column(std::string_view letters);

// "1" to "1048576", digits only. Nothing when empty, not digits or out of bounds.
std::optional<std::uint32_t> parse_row(std::string_view digits);

// "B3": letters then digits, nothing else. Nothing when either part is missing or out of
// bounds.
std::optional<CellPosition> parse_cell_position(std::string_view text);

// The same, where either part may be fixed with a "$" before it: "B3", "$B$3", "B$3".
std::optional<CellPosition> parse_reference(std::string_view text);

// Appends the letters of `column` (1 gives "A").
void append_column_name(std::string& out, std::uint32_t column);

// "B3" for row 3, column 2.
std::string cell_name(std::uint32_t row, std::uint32_t column);

}  // namespace xlsx
