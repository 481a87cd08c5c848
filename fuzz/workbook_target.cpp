// The workbook reader on any bytes, the way the run reads an input workbook.
#include <algorithm>
#include <optional>
#include <string>

#include "fuzz/scratch.h"
#include "fuzz/targets.h"
#include "input/cell_value.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "xlsx/limits.h"
#include "xlsx/workbook.h"

namespace fuzz {
namespace {

// The fiche rows of a sheet whose last row is far down are empty rows past the last one
// that holds a cell; walking all of them only repeats the same few lines.
constexpr std::uint32_t fiche_rows_walked = 10000;

void stream_sheet(const xlsx::Workbook& workbook, std::size_t index, Outcome& outcome) {
    std::string error;
    std::optional<xlsx::SheetStream> stream = workbook.stream_sheet(index, error);
    if (!stream) {
        require(!error.empty(), "a sheet that cannot be streamed says why");
        return;
    }
    xlsx::Row row;
    std::uint32_t previous = 0;
    std::string text;
    while (stream->next(row)) {
        require(row.number > previous && row.number <= xlsx::limits::max_row, "rows come in ascending order");
        require(!row.cells.empty(), "a row comes out only when it holds a cell");
        for (const xlsx::Cell& cell : row.cells) {
            require(cell.column >= 1 && cell.column <= xlsx::limits::max_column, "columns lie within the sheet");
            text.clear();
            input::append_value_text(text, cell.value);
            input::filled(cell.value);
        }
        previous = row.number;
        ++outcome.rows;
    }
}

}  // namespace

Outcome read_workbook(std::string_view bytes) {
    Outcome outcome;
    const std::filesystem::path path = scratch_folder() / "werkmap.xlsx";
    write_bytes(path, bytes);
    std::string error;
    std::optional<xlsx::Workbook> workbook = xlsx::Workbook::open(path, error);
    if (!workbook) {
        require(!error.empty(), "a refused workbook says why");
        return outcome;
    }
    outcome.accepted = true;
    for (std::size_t i = 0; i < std::min<std::size_t>(workbook->sheet_count(), 2); ++i)
        stream_sheet(*workbook, i, outcome);

    input::GeneralData general;
    if (!input::read_general_data(*workbook, general, error)) require(!error.empty(), "unread general data says why");
    std::optional<input::FicheRows> rows = input::FicheRows::open(*workbook, error);
    if (!rows) return outcome;
    input::FicheRow row;
    std::uint32_t expected = input::first_data_row;
    std::string text;
    while (expected < input::first_data_row + fiche_rows_walked && rows->next(row)) {
        require(row.rijnr == expected++, "every fiche row number comes once, in order");
        for (const input::CellValue& value : row.values) {
            text.clear();
            input::append_value_text(text, value);
        }
    }
    return outcome;
}

}  // namespace fuzz
