// Streaming one worksheet, one <row> at a time, so only one row lives in memory. Two parts
// do the work, each in a file of its own: the part feeder (xlsx/part_feeder.h) reads the
// part's bytes, through expat and the sheet scanner, and hands the events to the row
// builder (xlsx/sheet_rows.h), which fills the caller's row. The stream owns both.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "xlsx/limits.h"
#include "xlsx/part_feeder.h"
#include "xlsx/sheet_rows.h"
#include "xlsx/workbook.h"
#include "xlsx/workbook_data.h"

namespace xlsx {

// The rows and the feeder that reads the part for them. The stream stands between the two:
// the rows' calls to the reader (FeedControl) come here and go on to the feeder, and the
// feeder gives the part's events to the rows.
struct SheetStreamState final : FeedControl {
    SheetStreamState(const WorkbookData& data, std::size_t index, EntryReader entry, bool use_scanner)
        : rows(make_sheet_rows(data, index, *this)), feeder(data, index, std::move(entry), *rows, use_scanner) {}

    void hold() override { feeder.hold(); }
    void fail(Error failure) override { feeder.fail(std::move(failure)); }
    void note_sheet_data() override { feeder.note_sheet_data(); }

    std::unique_ptr<SheetRows> rows;
    PartFeeder feeder;
};

std::optional<SheetStream> Workbook::stream_sheet(std::size_t index, Error& error) const {
    if (index >= data_->sheet_parts.size()) {
        error = Error{.kind = ErrorKind::no_such_sheet, .sheet = index};
        return std::nullopt;
    }
    const std::string& part = data_->sheet_parts[index];
    std::optional<EntryReader> reader =
        EntryReader::open(data_->package, part, PartLimits{limits::sheet_part_bytes, false}, error);
    if (!reader) return std::nullopt;
    return SheetStream(
        std::make_unique<SheetStreamState>(*data_, index, std::move(*reader), data_->options.scanner));
}

SheetStream::SheetStream(std::unique_ptr<SheetStreamState> state) : state_(std::move(state)) {}
SheetStream::SheetStream(SheetStream&&) noexcept = default;
SheetStream& SheetStream::operator=(SheetStream&&) noexcept = default;
SheetStream::~SheetStream() = default;

const Error& SheetStream::error() const { return state_->feeder.error; }

bool SheetStream::next(Row& row) {
    SheetStreamState& s = *state_;
    s.rows->begin(row);
    while (!s.feeder.finished) {
        s.feeder.step();
        if (s.rows->row_ready()) return true;
    }
    return false;
}

}  // namespace xlsx
