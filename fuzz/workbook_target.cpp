// The workbook reader on any bytes, the way the run reads an input workbook; and the same
// package read once more with its worksheets padded, which must read the same.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "fuzz/targets.h"
#include "fuzz/zip_bytes.h"
#include "input/value_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "xlsx/limits.h"
#include "xlsx/workbook.h"

namespace fuzz {
namespace {

// The fiche rows of a sheet whose last row is far down are empty rows past the last one
// that holds a cell; walking all of them only repeats the same few lines.
constexpr std::uint32_t fiche_rows_walked = 10000;

// What a sheet gave: a digest of every row, cell and value text, and whether it ended in
// an error.
struct SheetRead {
    std::uint64_t digest = 14695981039346656037ull;
    std::size_t rows = 0;
    bool failed = false;
    friend bool operator==(const SheetRead&, const SheetRead&) = default;

    void add(std::string_view bytes) {
        for (const char c : bytes) {
            digest ^= static_cast<unsigned char>(c);
            digest *= 1099511628211ull;
        }
    }
};

SheetRead stream_sheet(const xlsx::Workbook& workbook, std::size_t index) {
    SheetRead read;
    xlsx::Error error;
    std::optional<xlsx::SheetStream> stream = workbook.stream_sheet(index, error);
    if (!stream) {
        require(static_cast<bool>(error), "a sheet that cannot be streamed says why");
        read.failed = true;
        return read;
    }
    xlsx::Row row;
    std::uint32_t previous = 0;
    std::string text;
    while (stream->next(row)) {
        require(row.number > previous && row.number <= xlsx::limits::max_row, "rows come in ascending order");
        require(!row.cells.empty(), "a row comes out only when it holds a cell");
        read.add("row " + std::to_string(row.number));
        for (const xlsx::Cell& cell : row.cells) {
            require(cell.column >= 1 && cell.column <= xlsx::limits::max_column, "columns lie within the sheet");
            text = " " + std::to_string(cell.column) + ":" + std::to_string(cell.value.index()) + ":";
            input::append_value_text(text, cell.value);
            read.add(text);
            input::filled(cell.value);
        }
        previous = row.number;
        ++read.rows;
    }
    read.failed = static_cast<bool>(stream->error());
    return read;
}

std::vector<SheetRead> read_first_sheets(const xlsx::Workbook& workbook) {
    std::vector<SheetRead> reads;
    for (std::size_t i = 0; i < std::min<std::size_t>(workbook.sheet_count(), 2); ++i)
        reads.push_back(stream_sheet(workbook, i));
    return reads;
}

void walk_input_layer(const xlsx::Workbook& workbook) {
    xlsx::Error error;
    input::GeneralData general;
    if (!input::read_general_data(workbook, general, error))
        require(static_cast<bool>(error), "unread general data says why");
    input::ReadError rows_error;
    std::optional<input::FicheRows> rows = input::FicheRows::open(workbook, input::maxcols, rows_error);
    if (!rows) return;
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
}

// The local names of the start tags in `text`, in order.
std::vector<std::string_view> start_tags(std::string_view text) {
    std::vector<std::string_view> names;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '>' &&
               text[end] != '/')
            ++end;
        std::string_view name = text.substr(at + 1, end - at - 1);
        if (name.empty() || name.front() == '?' || name.front() == '!') continue;
        if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        names.push_back(name);
    }
    return names;
}

// Where blanks can go in a worksheet part without changing what it says: before the
// start tag of its <sheetData>, when that is the first one and no cell text can enclose
// it (no cell, row or text element before it, no CDATA anywhere).
std::optional<std::size_t> padding_place(std::string_view part) {
    if (part.find("CDATA") != std::string_view::npos) return std::nullopt;
    const std::size_t at = part.find("sheetData");
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t tag = part.rfind('<', at);
    if (tag == std::string_view::npos) return std::nullopt;
    const std::vector<std::string_view> before = start_tags(part.substr(0, tag));
    if (before.empty() || before.front() != "worksheet") return std::nullopt;
    for (const std::string_view name : before)
        if (name == "c" || name == "row" || name == "is" || name == "t" || name == "v" || name == "f" ||
            name == "sheetData")
            return std::nullopt;
    const std::vector<std::string_view> here = start_tags(part.substr(tag, at + 9 - tag));
    if (here.size() != 1 || here.front() != "sheetData") return std::nullopt;
    return tag;
}

// The package with blanks before each worksheet's <sheetData>, so many that its rows
// cross the reader's window at a place the input decides. Nothing when the package does
// not unpack or no part can take them.
std::optional<std::string> padded(std::string_view bytes, const xlsx::Workbook& workbook) {
    std::optional<Entries> entries = unzip(bytes, 4 << 20);
    if (!entries) return std::nullopt;
    std::uint64_t seed = 0;
    for (const char c : bytes) seed = seed * 31 + static_cast<unsigned char>(c);
    const std::size_t blanks = xlsx::limits::scan_window_bytes - 1 - seed % 4096;
    bool any = false;
    for (auto& [name, content] : *entries) {
        bool is_sheet = false;
        for (std::size_t i = 0; i < workbook.sheet_count(); ++i) is_sheet = is_sheet || workbook.sheet_part(i) == name;
        if (!is_sheet) continue;
        const std::optional<std::size_t> at = padding_place(content);
        if (!at) continue;
        content.insert(*at, std::string(blanks, ' '));
        any = true;
    }
    if (!any) return std::nullopt;
    return stored_zip(*entries);
}

}  // namespace

Outcome read_workbook(std::string_view bytes) {
    Outcome outcome;
    const std::filesystem::path path = scratch_folder() / "werkmap.xlsx";
    write_bytes(path, bytes);
    xlsx::Error error;
    std::optional<xlsx::Workbook> workbook = xlsx::Workbook::open(path, error);
    if (!workbook) {
        require(static_cast<bool>(error), "a refused workbook says why");
        return outcome;
    }
    outcome.accepted = true;
    const std::vector<SheetRead> reads = read_first_sheets(*workbook);
    for (const SheetRead& read : reads) outcome.rows += read.rows;
    walk_input_layer(*workbook);

    // Blanks between elements change nothing, wherever the reader's window happens to cut.
    if (const std::optional<std::string> copy = padded(bytes, *workbook)) {
        const std::filesystem::path padded_path = scratch_folder() / "opgevuld.xlsx";
        write_bytes(padded_path, *copy);
        std::optional<xlsx::Workbook> again = xlsx::Workbook::open(padded_path, error);
        require(again.has_value(), "a padded workbook opens like the workbook");
        require(read_first_sheets(*again) == reads, "a padded sheet reads like the sheet");
        outcome.padded = true;
    }
    return outcome;
}

}  // namespace fuzz
