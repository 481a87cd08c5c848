// Streaming one worksheet, one <row> at a time, so only one row lives in memory. Cell
// buffers (value text, formula text, the row's cells) are reused from row to row.
//
// Expat reads the part up to the start tag of <sheetData> and from its end tag on; the
// rows in between, nearly all of the part, go through the sheet scanner, which gives the
// same events several times faster. When the scanner meets anything it leaves to expat,
// the part is read again from its start by expat alone, passing over the rows already
// handed out, so every part reads exactly as expat reads it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "files/speed_paths.h"
#include "xlsx/dates.h"
#include "xlsx/formula.h"
#include "xlsx/limits.h"
#include "xlsx/references.h"
#include "xlsx/sheet_scanner.h"
#include "xlsx/text.h"
#include "xlsx/text_escapes.h"
#include "xlsx/workbook.h"
#include "xlsx/workbook_data.h"
#include "xlsx/xml_parser.h"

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

// Who reads the part's bytes now.
enum class Phase {
    head,   // expat, up to the start tag of <sheetData>
    body,   // the scanner, up to the end tag of <sheetData>
    expat,  // expat: the rest of the part, or all of it when the scanner gave up
};

bool is_utf8_name(std::string_view encoding) {
    constexpr std::string_view utf8 = "utf-8";
    return std::equal(encoding.begin(), encoding.end(), utf8.begin(), utf8.end(),
                      [](char a, char b) { return ascii_lower(a) == b; });
}

constexpr std::string_view sheet_data_tag = "sheetData";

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

// Where the reading of the part's bytes stands in one pass. Reading the part again starts
// with a fresh one, assigned like the row cursor.
struct FeedCursor {
    bool input_done = false;  // the part's last byte was read
    bool last_given = false;  // expat was told that no more input follows
    bool suspended = false;
    // The unread bytes are window[window_begin, window_end) (see PartFeeder::window).
    std::size_t window_begin = 0;
    std::size_t window_end = 0;
    std::uint64_t window_offset = 0;  // offset in the part of window[0]
};

class PartFeeder;

// Turns the events of <sheetData>, from expat or the scanner, into rows of cells.
struct SheetRows final : XmlHandler {
    SheetRows(const WorkbookData& data, std::size_t index, PartFeeder& part_feeder)
        : decoder(data), sheet_index(index), feeder(part_feeder) {}

    const CellDecoder decoder;
    const std::size_t sheet_index;
    PartFeeder& feeder;

    RowCursor at;
    CellInProgress cell;
    CellTexts texts;
    std::string scratch;
    CellFault fault;  // why the decoder refused the cell

    Row* row = nullptr;  // the caller's row, during next()
    bool row_ready = false;
    bool pause = false;  // a row is ready or the part failed: the scanner stops
    std::uint32_t delivered_through = 0;  // the last row handed out
    std::uint32_t skip_through = 0;       // read again by expat: rows handed out already

    // Readies the caller's `next_row` to be filled.
    void begin(Row& next_row) {
        row = &next_row;
        row_ready = false;
        pause = false;
    }

    // The part is read again from its start: rows handed out already are passed over.
    void restart() {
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
class PartFeeder {
public:
    PartFeeder(const WorkbookData& data, std::size_t index, EntryReader entry, SheetRows& sheet_rows)
        : book(data),
          sheet_index(index),
          rows(sheet_rows),
          reader(std::move(entry)),
          parser(std::make_unique<XmlParser>(rows, data.sheet_parts[index])),
          window(limits::scan_window_bytes) {}

    Error error;
    bool finished = false;

    // Reads on until `rows` has a row ready, or the part ends or fails.
    void step() {
        switch (phase) {
            case Phase::head: step_head(); break;
            case Phase::body: step_body(); break;
            case Phase::expat: step_expat(); break;
        }
    }

    // From a handler: the sheet stops with `failure`.
    void fail(Error failure) { parser->fail(std::move(failure)); }

    // From a handler: a row is ready. The scanner stops by itself; expat must be told.
    void hold() {
        if (phase != Phase::body) parser->suspend();
    }

    // From a handler, at the start tag of <sheetData>: in the head, where that tag begins
    // and ends, so that the scanner can take over right behind it.
    void note_sheet_data() {
        if (phase != Phase::head) return;
        sheet_data_started = true;
        sheet_data_begin = parser->event_offset();
        sheet_data_end = sheet_data_begin + parser->event_size();
    }

private:
    const WorkbookData& book;
    const std::size_t sheet_index;
    SheetRows& rows;
    std::optional<EntryReader> reader;
    std::unique_ptr<XmlParser> parser;
    std::optional<SheetScanner> scanner;
    Phase phase = Phase::head;
    FeedCursor at;

    // Bytes read from the part that no reader has taken yet: window[begin, end). In the
    // head and the body, the part comes through this window rather than expat's buffer.
    std::vector<char> window;
    bool sheet_data_started = false;     // the head saw the start tag of <sheetData>
    std::uint64_t sheet_data_begin = 0;  // and where in the part that tag begins and ends
    std::uint64_t sheet_data_end = 0;

    std::string_view pending() const { return {window.data() + at.window_begin, at.window_end - at.window_begin}; }

    void stop_with(const Error& failure) {
        if (!error) error = failure;
        finished = true;
    }

    // Moves the pending bytes to the front and reads more behind them; false on a read
    // error. A full window stays as it is.
    bool read_more() {
        if (at.window_begin > 0) {
            std::memmove(window.data(), window.data() + at.window_begin, at.window_end - at.window_begin);
            at.window_offset += at.window_begin;
            at.window_end -= at.window_begin;
            at.window_begin = 0;
        }
        if (at.window_end == window.size() || at.input_done) return true;
        const std::optional<std::size_t> count =
            reader->read(window.data() + at.window_end, window.size() - at.window_end, error);
        if (!count) {
            finished = true;
            return false;
        }
        at.input_done = *count == 0;
        at.window_end += *count;
        return true;
    }

    void after_expat(XmlParser::Status status) {
        at.suspended = status == XmlParser::Status::suspended;
        if (status == XmlParser::Status::failed) return stop_with(parser->error());
        if (rows.row_ready) return;
        if (status == XmlParser::Status::ok && at.last_given) {
            Error at_end;  // a CRC that does not match shows only now
            if (!reader->finish(at_end)) return stop_with(at_end);
            finished = true;
        }
    }

    // Gives expat the first `count` pending bytes.
    XmlParser::Status feed(std::size_t count, bool last) {
        const XmlParser::Status status = parser->parse_bytes(window.data() + at.window_begin, count, last);
        at.window_begin += count;
        at.last_given = last;
        return status;
    }

    // Expat reads on: pending bytes first, then chunks straight into its own buffer.
    void step_expat() {
        if (at.suspended) return after_expat(parser->resume());
        if (at.window_end > at.window_begin || (at.input_done && !at.last_given))
            return after_expat(feed(at.window_end - at.window_begin, at.input_done));
        char* chunk = parser->buffer(limits::read_chunk_bytes);
        std::optional<std::size_t> count;
        if (chunk) count = reader->read(chunk, limits::read_chunk_bytes, error);
        if (!count) return stop_with(parser->error());
        at.input_done = at.last_given = *count == 0;
        after_expat(parser->parse(*count, at.input_done));
    }

    // Expat reads up to the start tag of <sheetData>, which must end one piece, so that
    // the scanner can take over right behind it.
    void step_head() {
        const std::string_view bytes = pending();
        if (at.window_offset + at.window_begin == 0 && (bytes.size() >= 2 || at.input_done) && utf16_start(bytes)) {
            phase = Phase::expat;  // the scanner reads UTF-8 only
            return;
        }
        const std::size_t found = bytes.find(sheet_data_tag);
        const std::size_t tag_end = found == std::string_view::npos ? found : bytes.find('>', found);
        if (tag_end != std::string_view::npos) return head_through_tag(bytes, found, tag_end);
        head_before_tag(bytes, found);
    }

    // Expat reads through the tag that names sheetData at `found`; after a plain start tag
    // of <sheetData> in a UTF-8 part the scanner takes over, else expat reads on alone.
    void head_through_tag(std::string_view bytes, std::size_t found, std::size_t tag_end) {
        const XmlParser::Status status = feed(tag_end + 1, false);
        if (status != XmlParser::Status::ok) {
            phase = Phase::expat;
            return after_expat(status);
        }
        if (!parser->declared_encoding().empty() && !is_utf8_name(parser->declared_encoding()))
            phase = Phase::expat;
        else if (sheet_data_started)
            phase = hand_over(bytes, found, tag_end) ? Phase::body : Phase::expat;
    }

    // Starts the scanner right behind the start tag of <sheetData>, which must be plain and
    // have ended the piece expat was just given: `bytes` as they were before it.
    bool hand_over(std::string_view bytes, std::size_t found, std::size_t tag_end) {
        const std::size_t tag_begin = bytes.rfind('<', found);
        const std::uint64_t cut = at.window_offset + at.window_begin;
        const bool at_cut = sheet_data_end == cut && tag_begin != std::string_view::npos &&
                            sheet_data_begin == cut - (tag_end + 1) + tag_begin;
        if (!at_cut || !rows.at.in_sheet_data || bytes[tag_end - 1] == '/') return false;
        if (files::speed_path_off("scanner")) return false;
        const std::string_view name = bytes.substr(tag_begin + 1, found + sheet_data_tag.size() - tag_begin - 1);
        if (!plain_name(name) || !ends_name(bytes[found + sheet_data_tag.size()])) return false;
        scanner.emplace(rows, rows.pause, std::string(name), parser->namespaces(),
                        limits::xml_depth - parser->depth());
        return true;
    }

    static bool plain_name(std::string_view name) {
        return name.find_first_of(" \t\r\n<>/\"'=") == std::string_view::npos;
    }
    static bool ends_name(char after) {
        return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
    }

    // Nothing to cut at yet: expat takes everything in front of the last "<", since a
    // start tag of <sheetData> may begin there, and more bytes are read behind the rest.
    void head_before_tag(std::string_view bytes, std::size_t found) {
        std::size_t keep = bytes.rfind('<', found);
        if (keep == std::string_view::npos || bytes.size() - keep > limits::scan_window_bytes / 4)
            keep = found != std::string_view::npos ? found
                                                   : bytes.size() - std::min(bytes.size(), sheet_data_tag.size());
        if (at.input_done || at.window_end - at.window_begin == window.size()) {
            phase = Phase::expat;  // the part ended, or a tag larger than the window
            return;
        }
        if (keep > 0) {
            const XmlParser::Status status = feed(keep, false);
            if (status != XmlParser::Status::ok) {
                phase = Phase::expat;
                return after_expat(status);
            }
        }
        read_more();
    }

    void step_body() {
        std::size_t used = 0;
        const SheetScanner::Step step =
            scanner->scan(window.data() + at.window_begin, at.window_end - at.window_begin, at.input_done, used);
        at.window_begin += used;
        if (parser->failed()) return stop_with(parser->error());
        switch (step) {
            case SheetScanner::Step::paused: return;
            case SheetScanner::Step::sheet_data_end:
                scanner.reset();
                phase = Phase::expat;  // expat goes on from </sheetData>
                return;
            case SheetScanner::Step::more_input:
                if (at.window_end - at.window_begin < window.size()) {
                    read_more();
                    return;
                }
                break;  // one token larger than the window
            case SheetScanner::Step::unsupported: break;
        }
        read_again_with_expat();
    }

    // Starts the part afresh with expat alone; the rows handed out so far are passed over.
    void read_again_with_expat() {
        std::optional<EntryReader> again = EntryReader::open(
            book.package, book.sheet_parts[sheet_index], PartLimits{limits::sheet_part_bytes, false}, error);
        if (!again) {
            finished = true;
            return;
        }
        reader = std::move(again);
        scanner.reset();
        parser = std::make_unique<XmlParser>(rows, book.sheet_parts[sheet_index]);
        phase = Phase::expat;
        at = FeedCursor{};
        rows.restart();
    }
};

void SheetRows::fail(Damage damage, bool at_cell, std::string_view detail, std::uint64_t count) {
    pause = true;
    feeder.fail(Error{.kind = ErrorKind::sheet_damaged,
                      .damage = damage,
                      .sheet = sheet_index,
                      .row = at.row_number,
                      .column = at_cell ? at.column : 0,
                      .detail = std::string(detail),
                      .count = count});
}

void SheetRows::start(std::string_view name, const char** attributes) {
    if (at.in_cell) {
        start_in_cell(name, attributes);
    } else if (name == "c" && at.in_row) {
        start_cell(attributes);
    } else if (name == "row" && at.in_sheet_data) {
        start_row(attributes);
    } else if (name == "sheetData") {
        at.in_sheet_data = true;
        feeder.note_sheet_data();
    }
}

void SheetRows::finish_row() {
    at.in_row = false;
    at.previous_row = at.row_number;
    if (at.cell_count == 0) return;             // a <row> without <c> is no row of ours
    if (at.row_number <= skip_through) return;  // handed out before the part was read again
    row->number = at.row_number;
    row->cells.resize(at.cell_count);
    row_ready = true;
    pause = true;
    delivered_through = at.row_number;
    feeder.hold();
}

}  // namespace

// The rows and the feeder that reads them, each knowing the other.
struct SheetStreamState {
    SheetStreamState(const WorkbookData& data, std::size_t index, EntryReader entry)
        : rows(data, index, feeder), feeder(data, index, std::move(entry), rows) {}

    SheetRows rows;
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
    return SheetStream(std::make_unique<SheetStreamState>(*data_, index, std::move(*reader)));
}

SheetStream::SheetStream(std::unique_ptr<SheetStreamState> state) : state_(std::move(state)) {}
SheetStream::SheetStream(SheetStream&&) noexcept = default;
SheetStream& SheetStream::operator=(SheetStream&&) noexcept = default;
SheetStream::~SheetStream() = default;

const Error& SheetStream::error() const { return state_->feeder.error; }

bool SheetStream::next(Row& row) {
    SheetStreamState& s = *state_;
    s.rows.begin(row);
    while (!s.feeder.finished) {
        s.feeder.step();
        if (s.rows.row_ready) return true;
    }
    return false;
}

}  // namespace xlsx
