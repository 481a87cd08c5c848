#include "input/sheet_copy.h"

#include <cstring>
#include <system_error>
#include <type_traits>

namespace input {
namespace {

// One row: its byte count (u32, the count itself excluded), its number (u32), its cell
// count (u16), then per cell its column (u16), a kind byte and the value. Numbers are
// kept in the machine's own byte order: the file never leaves the run that wrote it.
enum Kind : unsigned char { empty, integer, decimal, text, truth_false, truth_true, date_time };

template <typename T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

template <typename T>
T get(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

void put_value(std::string& out, const xlsx::CellValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.push_back(static_cast<char>(empty));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.push_back(static_cast<char>(integer));
                put(out, v);
            } else if constexpr (std::is_same_v<T, double>) {
                out.push_back(static_cast<char>(decimal));
                put(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.push_back(static_cast<char>(text));
                put(out, static_cast<std::uint32_t>(v.size()));
                out.append(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(static_cast<char>(v ? truth_true : truth_false));
            } else {
                out.push_back(static_cast<char>(date_time));
                put(out, static_cast<std::int32_t>(v.year));
                for (const int part : {v.month, v.day, v.hour, v.minute, v.second})
                    out.push_back(static_cast<char>(part));
                put(out, static_cast<std::int32_t>(v.microsecond));
                out.push_back(static_cast<char>((v.has_time ? 1 : 0) | (v.has_date ? 2 : 0)));
            }
        },
        value);
}

void get_value(const char*& at, xlsx::CellValue& value) {
    switch (static_cast<Kind>(*at++)) {
        case empty: value.emplace<std::monostate>(); return;
        case integer: value = get<std::int64_t>(at); return;
        case decimal: value = get<double>(at); return;
        case text: {
            const auto size = get<std::uint32_t>(at);
            // Assigned into the string the cell held before, so its buffer is reused.
            if (auto* held = std::get_if<std::string>(&value)) held->assign(at, size);
            else value.emplace<std::string>(at, size);
            at += size;
            return;
        }
        case truth_false: value = false; return;
        case truth_true: value = true; return;
        case date_time: {
            xlsx::DateTime d;
            d.year = get<std::int32_t>(at);
            for (int* part : {&d.month, &d.day, &d.hour, &d.minute, &d.second}) *part = static_cast<unsigned char>(*at++);
            d.microsecond = get<std::int32_t>(at);
            const auto flags = static_cast<unsigned char>(*at++);
            d.has_time = (flags & 1) != 0;
            d.has_date = (flags & 2) != 0;
            value = d;
            return;
        }
    }
}

}  // namespace

ReadThrough SheetCopy::make(const xlsx::Workbook& workbook, std::size_t index, std::uint32_t first_row,
                            std::uint32_t max_column, const std::filesystem::path& folder, std::string_view prefix,
                            bool keep_copy) {
    ReadThrough result;
    std::optional<xlsx::SheetStream> stream = workbook.stream_sheet(index, result.error);
    if (!stream) return result;
    // None when no copy is wanted or the folder takes no file: the sheet is still read
    // through below.
    std::optional<files::Scratch> file =
        keep_copy ? files::Scratch::create(folder, prefix, ".tmp") : std::nullopt;

    xlsx::Row row;
    std::string bytes;
    bool written = file.has_value();
    while (stream->next(row)) {
        if (!written || row.number < first_row) continue;
        bytes.assign(sizeof(std::uint32_t), '\0');
        put(bytes, row.number);
        std::uint16_t kept = 0;
        for (const xlsx::Cell& cell : row.cells) kept += cell.column >= 1 && cell.column <= max_column;
        put(bytes, kept);
        for (const xlsx::Cell& cell : row.cells) {
            if (cell.column < 1 || cell.column > max_column) continue;
            put(bytes, static_cast<std::uint16_t>(cell.column));
            put_value(bytes, cell.value);
        }
        const auto size = static_cast<std::uint32_t>(bytes.size() - sizeof(std::uint32_t));
        std::memcpy(bytes.data(), &size, sizeof size);
        written = std::fwrite(bytes.data(), 1, bytes.size(), file->file()) == bytes.size();
    }
    if (file) written = std::fflush(file->file()) == 0 && written;
    result.error = stream->error();
    if (!result.error && written) result.copy.emplace(SheetCopy(std::move(*file)));
    return result;
}

std::optional<SheetCopyReader> SheetCopyReader::open(const SheetCopy& copy, CopyError&) {
    return SheetCopyReader(copy.file());
}

bool SheetCopyReader::fill(std::size_t wanted) {
    if (end_ - begin_ >= wanted) return true;
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (buffer_.size() < wanted) buffer_.resize(wanted);
    const std::optional<std::size_t> got = file_->read_at(offset_, buffer_.data() + end_, buffer_.size() - end_);
    if (!got) {
        failed_ = true;
        return false;
    }
    offset_ += *got;
    end_ += *got;
    return end_ >= wanted;
}

bool SheetCopyReader::next(xlsx::Row& row) {
    if (!fill(sizeof(std::uint32_t))) {
        if (failed_) error_ = CopyError{.fault = CopyFault::unreadable, .file = file_->name()};
        else if (end_ != begin_) error_ = CopyError{.fault = CopyFault::incomplete};
        return false;
    }
    std::uint32_t size;
    std::memcpy(&size, buffer_.data() + begin_, sizeof size);
    if (!fill(sizeof size + size)) {
        error_ = failed_ ? CopyError{.fault = CopyFault::unreadable, .file = file_->name()}
                         : CopyError{.fault = CopyFault::incomplete};
        return false;
    }
    const char* at = buffer_.data() + begin_ + sizeof size;
    row.number = get<std::uint32_t>(at);
    const auto count = get<std::uint16_t>(at);
    if (row.cells.size() < count) row.cells.resize(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        row.cells[i].column = get<std::uint16_t>(at);
        get_value(at, row.cells[i].value);
    }
    row.cells.resize(count);
    begin_ += sizeof size + size;
    return true;
}

}  // namespace input
