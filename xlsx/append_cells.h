// One appended row as worksheet XML: number cells, inline-string cells and truth values,
// written with the element prefix of the sheet's own <sheetData>.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "xlsx/cell_value.h"

namespace xlsx::append {


// Appends `<row r="row">` and its cells to `out`; values[0] goes to column A. Returns the
// highest column that got a cell, 0 when none did (every value empty).
std::uint32_t append_row_xml(std::string& out, std::string_view prefix, std::uint32_t row,
                             std::span<const CellValue> values);

// Appends text for an element's content: "&", "<" and ">" escaped, a carriage return as a
// character reference, other control characters left out, broken UTF-8 replaced by
// U+FFFD, and a literal "_xHHHH_" guarded so that spreadsheet programs do not decode it.
void append_cell_text(std::string& out, std::string_view text);

}  // namespace xlsx::append
