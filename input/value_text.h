// Cell values as the rest of the program sees them: their text form ("value text") and
// whether they count as filled.
#pragma once

#include <string>

#include "xlsx/cell_value.h"

namespace input {

using xlsx::CellValue;
using xlsx::DateTime;

// The text form shown in error lines, the log and the declaration: "None" for an empty
// cell, "True"/"False", integers as digits, decimals in shortest round-trip form
// ("1500.0", "1e-05", "1e+16", "-0.0"), date-times as "2023-01-05 00:00:00[.ffffff]".
std::string value_text(const CellValue& value);

// Appends the value text to `out` (no allocation of its own for numbers).
void append_value_text(std::string& out, const CellValue& value);

// A value is filled when its value text is not "None": an empty cell and the text "None"
// are not filled; 0, false, an empty text and blanks are.
bool filled(const CellValue& value);

}  // namespace input
