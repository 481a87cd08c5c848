// Moving a shared formula from its master cell to a dependent cell: every relative part of
// every A1 reference moves by the dependent's row and column offset, as Excel does when
// it fills a formula down or across.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xlsx {

// Appends `formula` to `out` with references moved `rows` down and `columns` right
// (negative: up, left). Parts with "$" stay; ranges (A1:B2), whole columns (A:A), whole
// rows (1:1) and sheet-qualified references (Sheet1!A1, 'My sheet'!A1) move too. String
// literals, function names (LOG10( is a function, not cell LOG10) and other names stay.
// A reference moved off the sheet becomes #REF!.
void shift_formula(std::string_view formula, std::int64_t rows, std::int64_t columns, std::string& out);

}  // namespace xlsx
