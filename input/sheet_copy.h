// A compact copy of a worksheet's rows in a scratch file. The run must know that the
// fiche sheet reads through to its end before it touches any file, and then reads its
// rows twice more (checks, output); with the copy the part is inflated and parsed once,
// and the later passes read plain binary rows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/scratch.h"
#include "input/read_error.h"
#include "xlsx/workbook.h"

namespace input {

struct ReadThrough;

class SheetCopy {
public:
    // Reads worksheet `index` through to its end and, when `keep_copy`, keeps the cells of
    // columns 1 to `max_column` of each row from `first_row` on in a scratch file in
    // `folder`, which nothing outlives the run, named "<prefix><16 hex digits>.tmp" where it
    // has a name (files::Scratch). Without `keep_copy` the sheet is only read through, and
    // no copy is kept, as when the folder takes no file.
    [[nodiscard]] static ReadThrough make(const xlsx::Workbook& workbook, std::size_t index, std::uint32_t first_row,
                                          std::uint32_t max_column, const std::filesystem::path& folder,
                                          std::string_view prefix, bool keep_copy);

    SheetCopy(SheetCopy&&) noexcept = default;
    SheetCopy& operator=(SheetCopy&&) = delete;

    const files::Scratch& file() const { return file_; }

private:
    explicit SheetCopy(files::Scratch file) : file_(std::move(file)) {}
    files::Scratch file_;
};

// What reading a sheet through gave. An error: the sheet cannot be read. No error and no
// copy: the sheet was read through, but no copy could be kept (the folder took no
// temporary file, or writing it failed); the rows must then come from the sheet itself.
struct ReadThrough {
    xlsx::Error error;
    std::optional<SheetCopy> copy;
};

// Reads a copy's rows back in order, as the sheet stream would give them.
class SheetCopyReader {
public:
    // Always a reader, `error` left alone: the copy's file is open as long as the copy
    // lives. A read that fails shows in error().
    [[nodiscard]] static std::optional<SheetCopyReader> open(const SheetCopy& copy, CopyError& error);

    // Fills `row` (its buffers reused) with the next row; false at the end or when the
    // file cannot be read (then error() says so).
    [[nodiscard]] bool next(xlsx::Row& row);
    const CopyError& error() const { return error_; }

private:
    explicit SheetCopyReader(const files::Scratch& file) : file_(&file), buffer_(256 * 1024) {}
    [[nodiscard]] bool fill(std::size_t wanted);

    const files::Scratch* file_;
    std::uint64_t offset_ = 0;  // in the file, of the end of what the buffer holds
    bool failed_ = false;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    CopyError error_;
};

}  // namespace input
