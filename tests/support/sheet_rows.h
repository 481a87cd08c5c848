// Reading a sheet of a workbook file row by row, for the tests and the fuzz targets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>

#include "input/read_error.h"
#include "xlsx/workbook.h"

namespace xlsx {
// Errors in failure messages as the user would read them.
std::ostream& operator<<(std::ostream& out, const Error& error);
void PrintTo(const Error& error, std::ostream* out);
}  // namespace xlsx

namespace input {
std::ostream& operator<<(std::ostream& out, const ReadError& error);
void PrintTo(const ReadError& error, std::ostream* out);
}  // namespace input

namespace fixture {

struct SheetEnd {
    bool opened = false;          // the workbook opened
    std::size_t sheet_count = 0;  // of the opened workbook
    xlsx::Error error;            // of opening, of the sheet or of a row; none when all were read
};

// Opens the workbook at `path` and hands every row of sheet `index` to `visit`.
SheetEnd stream_rows(const std::filesystem::path& path, std::size_t index,
                     const std::function<void(const xlsx::Row&)>& visit);

}  // namespace fixture
