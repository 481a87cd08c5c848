#include "tests/support/sheet_rows.h"

#include <optional>

#include "xlsx/messages.h"

namespace xlsx {

std::ostream& operator<<(std::ostream& out, const Error& error) {
    return out << (error ? message::to_dutch(error) : "(no error)");
}

void PrintTo(const Error& error, std::ostream* out) { *out << error; }

}  // namespace xlsx

namespace input {

std::ostream& operator<<(std::ostream& out, const ReadError& error) {
    return error.copy ? out << to_dutch(error.copy, "rijen") : out << error.sheet;
}

void PrintTo(const ReadError& error, std::ostream* out) { *out << error; }

}  // namespace input

namespace fixture {

SheetEnd stream_rows(const std::filesystem::path& path, std::size_t index,
                     const std::function<void(const xlsx::Row&)>& visit) {
    SheetEnd end;
    const std::optional<xlsx::Workbook> workbook = xlsx::Workbook::open(path, end.error);
    if (!workbook) return end;
    end.opened = true;
    end.sheet_count = workbook->sheet_count();
    std::optional<xlsx::SheetStream> stream = workbook->stream_sheet(index, end.error);
    if (!stream) return end;
    xlsx::Row row;
    while (stream->next(row)) visit(row);
    end.error = stream->error();
    return end;
}

}  // namespace fixture
