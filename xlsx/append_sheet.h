// The first worksheet of a template, read once and cut where new rows go: the part before
// them (with its <dimension> widened) and the part after them, as byte ranges of the
// original XML, so that everything we do not touch is written back exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/error.h"

namespace xlsx::append {

// A <row> without cells below the last row that holds one.
struct TrailingRow {
    std::uint32_t number = 0;
    std::size_t begin = 0;  // offset of its start tag
};

struct SheetLayout {
    std::string xml;                 // the part, in UTF-8
    std::string prefix;              // "x:" when the sheet writes <x:sheetData>, else ""
    std::uint32_t first_new_row = 1; // directly below the last row that holds a cell
    std::size_t insert_at = 0;       // where the new rows go
    std::size_t rest_at = 0;         // where the part goes on after the rows: </sheetData>
    std::string head_extra;          // written before the rows (for <sheetData/>: its start tag)
    std::string tail_extra;          // written after them (for <sheetData/>: its end tag)
    std::vector<TrailingRow> trailing_rows;
    std::optional<std::size_t> dimension_ref_begin;  // the value of <dimension ref="...">
    std::size_t dimension_ref_size = 0;
};

// Reads the sheet part: converts UTF-16 to UTF-8, refuses a DOCTYPE and any encoding other
// than UTF-8/UTF-16, and finds the places above. False with `error` (a damaged template)
// otherwise.
[[nodiscard]] bool scan_sheet(std::string part, std::string_view part_name, SheetLayout& layout, Error& error);

// What the new rows cover: their count, and the last row and column that got a cell.
struct AddedRows {
    std::uint32_t count = 0;
    std::uint32_t last_row_with_cell = 0;  // 0 when no row got a cell
    std::uint32_t last_column = 0;
};

// The text before and after the new rows. Cell-less rows that the new rows overlap are
// left out; later ones follow the new rows. The dimension grows to cover the new cells.
void split_sheet(const SheetLayout& layout, const AddedRows& added, std::string& head, std::string& tail);

}  // namespace xlsx::append
