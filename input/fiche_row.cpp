#include "input/fiche_row.h"

#include <algorithm>
#include <variant>

#include "input/sheet_copy.h"
#include "xlsx/workbook.h"

namespace input {

// The stream of sheet rows plus one row read ahead: the sheet only lists rows that hold
// cells, so a read-ahead row with a higher number means the rows before it are empty.
struct FicheRowsState {
    using Source = std::variant<xlsx::SheetStream, SheetCopyReader>;
    FicheRowsState(Source from, std::size_t read_columns) : source(std::move(from)), columns(read_columns) {}

    Source source;
    std::size_t columns;
    xlsx::Row ahead;
    bool has_ahead = false;
    bool at_end = false;
    std::uint32_t next_number = first_data_row;
    ReadError error;
};

namespace {

// Which of the two sources failed.
ReadError read_error(const xlsx::Error& sheet) { return ReadError{.sheet = sheet}; }
ReadError read_error(const CopyError& copy) { return ReadError{.copy = copy}; }

}  // namespace

bool is_empty_row(const FicheRow& row) {
    return std::all_of(row.values.begin(), row.values.end(),
                       [](const CellValue& value) { return std::holds_alternative<std::monostate>(value); });
}

FicheRows::FicheRows(std::unique_ptr<FicheRowsState> state) : state_(std::move(state)) {}
FicheRows::FicheRows(FicheRows&&) noexcept = default;
FicheRows& FicheRows::operator=(FicheRows&&) noexcept = default;
FicheRows::~FicheRows() = default;

std::optional<FicheRows> FicheRows::open(const xlsx::Workbook& workbook, std::size_t columns, ReadError& error,
                                         const SheetCopy* copy) {
    columns = std::min(columns, maxcols);
    if (copy != nullptr) {
        std::optional<SheetCopyReader> reader = SheetCopyReader::open(*copy, error.copy);
        if (!reader) return std::nullopt;
        return FicheRows(std::make_unique<FicheRowsState>(std::move(*reader), columns));
    }
    std::optional<xlsx::SheetStream> stream = workbook.stream_sheet(fiche_sheet_index, error.sheet);
    if (!stream) return std::nullopt;
    return FicheRows(std::make_unique<FicheRowsState>(std::move(*stream), columns));
}

bool FicheRows::next(FicheRow& row) {
    if (!state_) return false;
    FicheRowsState& s = *state_;
    // Read ahead past the header rows (and anything not above the rows already given).
    while (!s.has_ahead && !s.at_end) {
        const bool got = std::visit([&s](auto& source) { return source.next(s.ahead); }, s.source);
        if (!got) {
            s.at_end = true;
            s.error = std::visit([](const auto& source) { return read_error(source.error()); }, s.source);
        } else if (s.ahead.number >= s.next_number) {
            s.has_ahead = true;
        }
    }
    if (!s.has_ahead) return false;  // past the last row, or the sheet could not be read

    // The read-ahead row is used up here, so its values are swapped in rather than
    // copied: both sides keep their text buffers for the rows to come.
    std::array<CellValue*, maxcols> source{};
    if (s.ahead.number == s.next_number) {
        for (xlsx::Cell& cell : s.ahead.cells)
            if (cell.column >= 1 && cell.column <= s.columns) source[cell.column - 1] = &cell.value;
        s.has_ahead = false;
    }
    for (std::size_t i = 0; i < maxcols; ++i) {
        if (source[i] != nullptr)
            row.values[i].swap(*source[i]);
        else
            row.values[i] = std::monostate{};
    }
    row.rijnr = s.next_number++;
    return true;
}

const ReadError& FicheRows::error() const {
    static const ReadError none;
    return state_ ? state_->error : none;
}

}  // namespace input
