// The row builder: <sheetData>'s events, from expat or the scanner, made into rows of
// cells. All it keeps lives here; the reader of the part and the stream see it through
// SheetRows (xlsx/sheet_rows.h).
#include "xlsx/sheet_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "xlsx/dates.h"
#include "xlsx/formula.h"
#include "xlsx/limits.h"
#include "xlsx/references.h"
#include "xlsx/text.h"
#include "xlsx/text_escapes.h"
#include "xlsx/workbook_data.h"

namespace xlsx {

namespace {

enum class CellType { number, shared_string, inline_string, formula_string, boolean, error, date };

struct TypeName {
    std::string_view name;
    CellType type;
};

constexpr TypeName cell_types[] = {
    {"n", CellType::number},         {"s", CellType::shared_string}, {"inlineStr", CellType::inline_string},
    {"str", CellType::formula_string}, {"b", CellType::boolean},     {"e", CellType::error},
    {"d", CellType::date},
};

std::optional<CellType> parse_cell_type(const char* text) {
    if (!text) return CellType::number;  // no t: a number
    const std::string_view given(text);
    for (const TypeName& entry : cell_types)
        if (entry.name == given) return entry.type;
    return std::nullopt;
}

void set_text(CellValue& value, std::string_view text) {
    if (auto* held = std::get_if<std::string>(&value)) held->assign(text);
    else value.emplace<std::string>(text);
}

// A string cell's text as Excel stores it, with its "_xHHHH_" escapes decoded.
void set_string(CellValue& value, std::string_view text) {
    set_text(value, text);
    decode_text_escapes(std::get<std::string>(value));
}

template <typename Number>
bool parse_whole(std::string_view text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A stored number: an integer when the text has no ".", "e" or "E" and fits 64 bits.
// A longer run of digits (say 25 of them) cannot be an integer here and is read as a
// decimal, the nearest double, just as Excel itself would hold it. False (and `value` as
// it was) when the text is no number.
bool parse_number(std::string_view text, CellValue& value) {
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    // A loop over the digits: find_first_of would call memchr for every one of them.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        std::int64_t integer = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), integer);
        if (ec == std::errc() && end == text.data() + text.size()) {
            value = integer;
            return true;
        }
        if (ec != std::errc::result_out_of_range || end != text.data() + text.size()) return false;
    }
    double decimal = 0;
    if (!parse_whole(text, decimal) || !std::isfinite(decimal)) return false;
    value = decimal;
    return true;
}

// Why a cell's value could not be made: filled in only when a cell is refused.
struct CellFault {
    Damage damage = Damage::none;
    std::string detail;
    std::uint64_t count = 0;
};

// Turns a cell's stored text into its value. It sees only what the workbook holds for all
// its sheets alike: the shared strings, which styles are dates, and the date system.
class CellDecoder {
public:
    explicit CellDecoder(const WorkbookData& book) : book_(book) {}

    // Whether cell style `s` (nullptr: none) shows a date; false when the workbook has no
    // such style.
    bool date_style(const char* s, bool& is_date, CellFault& fault) const {
        is_date = false;
        if (!s) return true;
        std::uint32_t index = 0;
        if (!parse_whole(std::string_view(s), index)) return refuse(fault, Damage::bad_style, s);
        // Style 0 is the default format, also in a workbook that lists no formats.
        if (index == 0 && book_.date_styles.empty()) return true;
        if (index >= book_.date_styles.size())
            return refuse(fault, Damage::unknown_style, std::to_string(index), book_.date_styles.size());
        is_date = book_.date_styles[index];
        return true;
    }

    // The value of a cell of `type` whose <v> held `stored`; false when the text cannot be
    // a value of that type.
    bool value(CellType type, bool date_style, std::string_view stored, CellValue& value, CellFault& fault) const {
        if (stored.empty()) {
            value.emplace<std::monostate>();
            return true;
        }
        switch (type) {
            case CellType::number: return number(trim_blanks(stored), date_style, value, fault);
            case CellType::shared_string: return shared_string(trim_blanks(stored), value, fault);
            case CellType::inline_string:
            case CellType::formula_string: set_string(value, stored); return true;
            case CellType::error: set_text(value, stored); return true;
            case CellType::boolean: return boolean(trim_blanks(stored), value, fault);
            case CellType::date: return date(trim_blanks(stored), value, fault);
        }
        return true;
    }

private:
    static bool refuse(CellFault& fault, Damage damage, std::string_view detail, std::uint64_t count = 0) {
        fault.damage = damage;
        fault.detail.assign(detail);
        fault.count = count;
        return false;
    }

    bool number(std::string_view text, bool date_style, CellValue& value, CellFault& fault) const {
        if (!parse_number(text, value)) return refuse(fault, Damage::bad_number, text);
        if (!date_style) return true;
        const double serial = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                    : static_cast<double>(std::get<std::int64_t>(value));
        if (const auto date = serial_to_date_time(serial, book_.date1904)) value = *date;
        return true;
    }

    bool shared_string(std::string_view text, CellValue& value, CellFault& fault) const {
        std::uint64_t index = 0;
        if (!parse_whole(text, index) || index >= book_.shared_strings.size())
            return refuse(fault, Damage::unknown_shared_string, text, book_.shared_strings.size());
        set_text(value, book_.shared_strings.at(index));
        return true;
    }

    static bool boolean(std::string_view text, CellValue& value, CellFault& fault) {
        if (text == "1" || text == "true") value = true;
        else if (text == "0" || text == "false") value = false;
        else return refuse(fault, Damage::bad_boolean, text);
        return true;
    }

    bool date(std::string_view text, CellValue& value, CellFault& fault) const {
        const auto date = parse_iso_date_time(text, book_.date1904);
        if (!date) return refuse(fault, Damage::bad_date, text);
        value = *date;
        return true;
    }

    const WorkbookData& book_;
};

// The attributes a cell has.
struct CellAttributes {
    const char* r = nullptr;
    const char* t = nullptr;
    const char* s = nullptr;
};

// One walk over the attributes for the three a cell has; the first of each name counts,
// as find_attribute would take it.
CellAttributes cell_attributes(const char** attributes) {
    CellAttributes cell;
    for (const char** at = attributes; at[0] != nullptr; at += 2) {
        const std::string_view name = local_name(at[0]);
        const char** slot = name == "r" ? &cell.r : name == "t" ? &cell.t : name == "s" ? &cell.s : nullptr;
        if (slot != nullptr && *slot == nullptr) *slot = at[1];
    }
    return cell;
}

struct SharedFormula {
    std::string text;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

// The cell being read. Opening a cell assigns a fresh one, so a field added here starts
// afresh with every cell.
struct CellInProgress {
    CellType type = CellType::number;
    bool date_style = false;
    bool has_value = false;
    bool has_formula = false;
    bool has_inline = false;
    bool formula_shared = false;
    std::optional<std::uint32_t> formula_index;
    int phonetic_depth = 0;
    std::string* collecting = nullptr;  // where the text read now goes, if anywhere
};

// The texts of the cell being read. Kept apart from the cell in progress and cleared
// rather than replaced, so that their memory serves cell after cell.
struct CellTexts {
    std::string value;
    std::string formula;
    std::string inline_text;

    void clear() {
        value.clear();
        formula.clear();
        inline_text.clear();
    }
};

// Where the rows of one pass over the part stand. Reading the part again under expat
// starts a fresh pass by assigning a fresh cursor, so a field added here is reset with the
// others.
struct RowCursor {
    bool in_sheet_data = false;
    bool in_row = false;
    bool in_cell = false;
    bool row_number_given = false;
    std::uint32_t previous_row = 0;
    std::uint32_t row_number = 0;
    std::uint32_t column = 0;
    std::size_t cell_count = 0;

    std::unordered_map<std::uint32_t, SharedFormula> shared_formulas;
    std::uint64_t shared_formula_bytes = 0;

    // Cell text given out: in the row being read and in the whole sheet. A shared string or
    // formula in many cells multiplies its text; these keep a small file from filling the
    // memory with one row, or the time with a million.
    std::uint64_t row_text_bytes = 0;
    std::uint64_t sheet_text_bytes = 0;
};

// Turns the events of <sheetData>, from expat or the scanner, into rows of cells.
struct RowBuilder final : SheetRows {
    RowBuilder(const WorkbookData& data, std::size_t index, FeedControl& feed_control)
        : decoder(data), sheet_index(index), feed(feed_control) {}

    const CellDecoder decoder;
    const std::size_t sheet_index;
    FeedControl& feed;

    RowCursor at;
    CellInProgress cell;
    CellTexts texts;
    std::string scratch;
    CellFault fault;  // why the decoder refused the cell

    Row* row = nullptr;  // the caller's row, during next()
    bool ready = false;    // a row was filled since begin()
    bool pausing = false;  // a row is ready or the part failed: the scanner stops
    std::uint32_t delivered_through = 0;  // the last row handed out
    std::uint32_t skip_through = 0;       // read again by expat: rows handed out already

    void begin(Row& next_row) override {
        row = &next_row;
        ready = false;
        pausing = false;
    }

    bool row_ready() const override { return ready; }
    const bool& pause() const override { return pausing; }
    bool in_sheet_data() const override { return at.in_sheet_data; }

    void restart() override {
        at = RowCursor{};
        cell = CellInProgress{};
        skip_through = delivered_through;
    }

    // Stops the sheet with `damage` at the current row, and cell when `at_cell`.
    void fail(Damage damage, bool at_cell = true, std::string_view detail = {}, std::uint64_t count = 0);
    // Stops the sheet at the current cell with what the decoder refused it for.
    void fail(const CellFault& refused) { fail(refused.damage, true, refused.detail, refused.count); }

    void start(std::string_view name, const char** attributes) override;

    void end(std::string_view name) override {
        if (at.in_cell) {
            if (name == "c") {
                at.in_cell = false;
                finish_cell();
            } else if (name == "rPh") {
                --cell.phonetic_depth;
            } else if (name == "is") {
                cell.has_inline = true;
            }
            if (name == "v" || name == "f" || name == "t") cell.collecting = nullptr;
        } else if (name == "row" && at.in_row) {
            finish_row();
        } else if (name == "sheetData") {
            at.in_sheet_data = false;
        }
    }

    void text(std::string_view text) override {
        if (!cell.collecting) return;
        if (cell.collecting->size() + text.size() > limits::cell_text_bytes) {
            fail(Damage::text_too_long);
            return;
        }
        cell.collecting->append(text);
    }

    void start_row(const char** attributes) {
        const char* r = find_attribute(attributes, "r");
        at.row_number_given = r != nullptr;
        if (r) {
            const auto number = parse_row(r);
            if (!number) {
                at.row_number = 0;
                fail(Damage::bad_row_number, false, r);
                return;
            }
            at.row_number = *number;
            if (at.row_number <= at.previous_row) {
                fail(Damage::rows_not_ascending, false, {}, at.previous_row);
                return;
            }
        } else {
            at.row_number = at.previous_row + 1;
            if (at.row_number > limits::max_row) {
                fail(Damage::too_many_rows, false);
                return;
            }
        }
        at.in_row = true;
        at.cell_count = 0;
        at.column = 0;
        at.row_text_bytes = 0;
    }

    void start_cell(const char** attributes) {
        const CellAttributes given = cell_attributes(attributes);
        cell = CellInProgress{};
        if (place_cell(given.r) && type_cell(given.t, given.s)) open_cell();
    }

    // The cell's column: its reference's, else the one after the cell before. False (the
    // sheet failed) when the cell has no place in this row.
    bool place_cell(const char* r) {
        if (r) {
            const auto position = parse_cell_position(r);
            if (!position) {
                fail(Damage::bad_cell_reference, false, r);
                return false;
            }
            // A row without its own number takes it from its first cell.
            if (position->row != at.row_number && !at.row_number_given && at.cell_count == 0 &&
                position->row > at.previous_row) {
                at.row_number = position->row;
                at.row_number_given = true;
            }
            if (position->row != at.row_number) {
                fail(Damage::cell_of_other_row, false, r);
                return false;
            }
            at.column = position->column;
        } else if (++at.column > limits::max_column) {
            at.column = 0;
            fail(Damage::too_many_cells, false);
            return false;
        }
        if (at.cell_count >= limits::cells_per_row) {
            fail(Damage::too_many_cells, false);
            return false;
        }
        return true;
    }

    // The cell's type and whether its style shows a date. False (the sheet failed) when
    // the workbook knows neither.
    bool type_cell(const char* t, const char* s) {
        const auto cell_type = parse_cell_type(t);
        if (!cell_type) {
            fail(Damage::unknown_cell_type);
            return false;
        }
        cell.type = *cell_type;
        if (!decoder.date_style(s, cell.date_style, fault)) {
            fail(fault);
            return false;
        }
        return true;
    }

    // Starts reading the cell's elements, into the next slot of the row.
    void open_cell() {
        at.in_cell = true;
        texts.clear();
        if (at.cell_count == row->cells.size()) row->cells.emplace_back();
        row->cells[at.cell_count].column = at.column;
        ++at.cell_count;
    }

    void start_in_cell(std::string_view name, const char** attributes) {
        if (name == "v") {
            cell.has_value = true;
            texts.value.clear();
            cell.collecting = &texts.value;
        } else if (name == "f") {
            cell.has_formula = true;
            const char* kind = find_attribute(attributes, "t");
            cell.formula_shared = kind && std::string_view(kind) == "shared";
            std::uint32_t index = 0;
            const char* si = find_attribute(attributes, "si");
            if (si && parse_whole(std::string_view(si), index)) cell.formula_index = index;
            texts.formula.clear();
            cell.collecting = &texts.formula;
        } else if (name == "is") {
            texts.inline_text.clear();
        } else if (name == "rPh") {
            ++cell.phonetic_depth;
        } else if (name == "t" && cell.phonetic_depth == 0) {
            cell.collecting = &texts.inline_text;
        }
    }

    void finish_row();

    // A formula cell gives its formula text. A shared formula's dependent cell holds no
    // text: it takes the master's formula moved by its offset from the master.
    bool formula_value(CellValue& value) {
        if (!cell.has_formula) return false;
        if (!texts.formula.empty()) {
            if (cell.formula_shared && cell.formula_index && !keep_shared_formula(*cell.formula_index)) return true;
            scratch.assign("=");
            scratch += texts.formula;
            set_text(value, scratch);
            return true;
        }
        if (!cell.formula_shared || !cell.formula_index) return false;
        const auto master = at.shared_formulas.find(*cell.formula_index);
        if (master == at.shared_formulas.end()) return false;
        scratch.assign("=");
        shift_formula(master->second.text, std::int64_t{at.row_number} - master->second.row,
                      std::int64_t{at.column} - master->second.column, scratch);
        set_text(value, scratch);
        return true;
    }

    bool keep_shared_formula(std::uint32_t index) {
        const auto [master, added] = at.shared_formulas.try_emplace(index);
        if (added && at.shared_formulas.size() > limits::shared_formula_count) {
            fail(Damage::too_many_shared_formulas);
            return false;
        }
        at.shared_formula_bytes += texts.formula.size();
        at.shared_formula_bytes -= master->second.text.size();
        if (at.shared_formula_bytes > limits::shared_formula_bytes) {
            fail(Damage::too_much_formula_text);
            return false;
        }
        master->second = SharedFormula{texts.formula, at.row_number, at.column};
        return true;
    }

    void finish_cell() {
        CellValue& value = row->cells[at.cell_count - 1].value;
        finish_value(value);
        if (const auto* text = std::get_if<std::string>(&value)) {
            at.row_text_bytes += text->size();
            at.sheet_text_bytes += text->size();
            if (at.row_text_bytes > limits::row_text_bytes) fail(Damage::row_text_too_large);
            else if (at.sheet_text_bytes > limits::sheet_text_bytes) fail(Damage::sheet_text_too_large);
        }
    }

    void finish_value(CellValue& value) {
        if (formula_value(value)) return;
        if (cell.type == CellType::inline_string && cell.has_inline) return set_string(value, texts.inline_text);
        if (!decoder.value(cell.type, cell.date_style, texts.value, value, fault)) fail(fault);
    }
};

// Hands the part's bytes to the reader whose turn it is: expat for the head, the scanner
// for the rows, expat again from </sheetData> on, or expat alone when the scanner gives
// up. It owns the part's reader, the window of bytes read, expat and the scanner; the
// events go to `rows`.

void RowBuilder::fail(Damage damage, bool at_cell, std::string_view detail, std::uint64_t count) {
    pausing = true;
    feed.fail(Error{.kind = ErrorKind::sheet_damaged,
                    .damage = damage,
                    .sheet = sheet_index,
                    .row = at.row_number,
                    .column = at_cell ? at.column : 0,
                    .detail = std::string(detail),
                    .count = count});
}

void RowBuilder::start(std::string_view name, const char** attributes) {
    if (at.in_cell) {
        start_in_cell(name, attributes);
    } else if (name == "c" && at.in_row) {
        start_cell(attributes);
    } else if (name == "row" && at.in_sheet_data) {
        start_row(attributes);
    } else if (name == "sheetData") {
        at.in_sheet_data = true;
        feed.note_sheet_data();
    }
}

void RowBuilder::finish_row() {
    at.in_row = false;
    at.previous_row = at.row_number;
    if (at.cell_count == 0) return;             // a <row> without <c> is no row of ours
    if (at.row_number <= skip_through) return;  // handed out before the part was read again
    row->number = at.row_number;
    row->cells.resize(at.cell_count);
    ready = true;
    pausing = true;
    delivered_through = at.row_number;
    feed.hold();
}

}  // namespace

std::unique_ptr<SheetRows> make_sheet_rows(const WorkbookData& book, std::size_t sheet_index, FeedControl& feed) {
    return std::make_unique<RowBuilder>(book, sheet_index, feed);
}

}  // namespace xlsx
