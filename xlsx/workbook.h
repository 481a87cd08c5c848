// Reading an xlsx workbook package: the worksheets in workbook order, and a streaming
// reader that hands out one row of typed cells at a time. Every byte of the package is
// treated as hostile: sizes are capped and a damaged package gives an error that says
// where, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xlsx/cell_value.h"
#include "xlsx/error.h"

namespace xlsx {

struct Cell {
    std::uint32_t column = 0;  // 1-based: A is 1
    CellValue value;
};

// One `<row>` that holds at least one `<c>` element. Cells are in the order the part
// stores them; a cell that holds only a style has an empty value but is still listed.
struct Row {
    std::uint32_t number = 0;  // 1-based sheet row number
    std::vector<Cell> cells;
};

// How a workbook is read, given once to Workbook::open, in the manner of a parser's
// options. Each field is a path taken only for speed: its plain twin gives the same rows.
struct ReadOptions {
    // A sheet's rows through the sheet scanner, with expat before and after them; false:
    // expat reads the whole sheet.
    bool scanner = true;
};

struct WorkbookData;  // shared strings, cell formats, date system, sheet parts
class SheetStream;

// An opened package. Owns the zip archive; cheap to move, not to copy.
class Workbook {
public:
    // Opens the package at `path`, whose sheets will be read as `options` say. On failure
    // returns nullopt and sets `error` to what is wrong with the file.
    [[nodiscard]] static std::optional<Workbook> open(const std::filesystem::path& path, Error& error,
                                                      ReadOptions options = {});

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    // Number of worksheets, in the order of the workbook's <sheets> list.
    std::size_t sheet_count() const;

    // The zip entry name of worksheet `index` (0-based), e.g. "xl/worksheets/sheet1.xml".
    const std::string& sheet_part(std::size_t index) const;

    // Starts streaming worksheet `index` (0-based). Each call starts afresh at the
    // sheet's first row, so a sheet can be read more than once.
    // The stream reads through this Workbook and must not outlive it.
    [[nodiscard]] std::optional<SheetStream> stream_sheet(std::size_t index, Error& error) const;

private:
    explicit Workbook(std::unique_ptr<WorkbookData>);
    std::unique_ptr<WorkbookData> data_;
};

struct SheetStreamState;

// Pulls rows from an inflating worksheet part, in file order.
class SheetStream {
public:
    SheetStream(SheetStream&&) noexcept;
    SheetStream& operator=(SheetStream&&) noexcept;
    ~SheetStream();

    // Fills `row` with the next row that holds at least one cell and returns true;
    // returns false at the end of the sheet or on an error (then `error()` is set).
    // Rows come in ascending row order; a part whose row numbers do not go up is reported
    // as damaged. `row`'s buffers are reused between calls.
    [[nodiscard]] bool next(Row& row);

    const Error& error() const;

private:
    friend class Workbook;
    explicit SheetStream(std::unique_ptr<SheetStreamState>);
    std::unique_ptr<SheetStreamState> state_;
};

}  // namespace xlsx
