// Any bytes as the print template: the lines go below its first sheet's last row, and a
// template the reader can read gives a print workbook the reader reads with exactly those
// lines added.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/leftovers.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"
#include "tests/support/sheet_rows.h"
#include "xlsx/append_rows.h"
#include "xlsx/workbook.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using xlsx::CellValue;

// A line that reads back exactly, and one of texts and numbers that have to be escaped,
// cleaned or written in full.
const std::vector<CellValue> plain_line = {std::string("Naam & Co <nv>"), 12.5, std::int64_t{7}, std::string(),
                                           std::string("Lönen Ωμέγα")};
const std::vector<CellValue> awkward_line = {
    std::string("\x01\x1F tab\t cr\r lf\n"), std::string("_x0041_"), std::string("\xC3 \xFF \xED\xA0\x80"),
    std::numeric_limits<double>::max(), -0.0, std::numeric_limits<std::int64_t>::min(), std::monostate{}, true};

// The run's own names, so that the check below that none is left covers them.
const xlsx::TemporaryNames print_names{.rows_prefix = app::scratch::print_rows.prefix,
                                       .package_prefix = app::scratch::print_workbook.prefix};

struct SheetRows {
    std::vector<xlsx::Row> rows;  // only the last three are kept
    std::uint32_t last = 0;
};

std::optional<SheetRows> first_sheet(const fs::path& path) {
    SheetRows sheet;
    const fixture::SheetEnd end = fixture::stream_rows(path, 0, [&sheet](const xlsx::Row& row) {
        sheet.last = row.number;
        sheet.rows.push_back(row);
        if (sheet.rows.size() > 3) sheet.rows.erase(sheet.rows.begin());
    });
    if (!end.opened || end.sheet_count == 0 || end.error) return std::nullopt;
    return sheet;
}

}  // namespace

Outcome extend_template(std::string_view bytes) {
    Outcome outcome;
    const fs::path folder = scratch_folder() / "template";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path template_path = folder / "28110_GEN_PRINT.xlsx";
    const fs::path target = folder / "uit.xlsx";
    write_bytes(template_path, bytes);

    xlsx::Error error;
    std::optional<xlsx::RowAppender> appender = xlsx::RowAppender::open(template_path, folder, print_names, error);
    if (!appender) {
        require(static_cast<bool>(error), "a refused template says why");
        return outcome;
    }
    outcome.accepted = true;
    const bool appended = appender->append(plain_line) && appender->append(awkward_line);
    const bool saved = appender->save(target, error);
    appender.reset();
    require(saved || static_cast<bool>(error), "a failed save says why");
    require(read_bytes(template_path) == bytes, "the template is never changed");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    require(files == (saved ? 2u : 1u), "no temporary file is left behind");
    if (!saved) return outcome;
    require(appended, "lines that could not be kept fail the save");

    // What the reader makes of the template decides what it must make of the copy.
    const std::optional<SheetRows> before = first_sheet(template_path);
    if (!before) return outcome;
    const std::optional<SheetRows> after = first_sheet(target);
    require(after.has_value(), "a readable template gives a readable print workbook");
    require(after->last == before->last + 2, "the lines go right below the last row that holds a cell");
    const xlsx::Row& plain = after->rows[after->rows.size() - 2];
    require(plain.number == before->last + 1 && plain.cells.size() == 4, "the plain line is one row of four cells");
    for (const xlsx::Cell& cell : plain.cells) {
        const CellValue& expected = plain_line[cell.column - 1];
        require(cell.value == expected, "the plain line reads back as written");
    }
    outcome.rows = after->rows.size();
    return outcome;
}

}  // namespace fuzz
