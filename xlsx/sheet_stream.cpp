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
    for (const TypeName& entry : cell_types)
        if (entry.name == text) return entry.type;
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
    if (text.find_first_of(".eE") == std::string_view::npos) {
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

}  // namespace

// Where the reading of one pass over the part stands. Reading the part again under expat
// starts a fresh pass by assigning a fresh cursor, so a field added here is reset with the
// others.
struct PartCursor {
    bool input_done = false;  // the part's last byte was read
    bool last_given = false;  // expat was told that no more input follows
    bool suspended = false;
    // The unread bytes are window[window_begin, window_end) (see SheetStreamState::window).
    std::size_t window_begin = 0;
    std::size_t window_end = 0;
    std::uint64_t window_offset = 0;  // offset in the part of window[0]
    bool pause = false;               // a row is ready or the part failed: the scanner stops

    // Where we are.
    bool in_sheet_data = false;
    bool in_row = false;
    bool in_cell = false;
    bool row_number_given = false;
    std::uint32_t previous_row = 0;
    std::uint32_t row_number = 0;
    std::uint32_t column = 0;
    std::size_t cell_count = 0;
    int phonetic_depth = 0;
    std::string* collecting = nullptr;

    std::unordered_map<std::uint32_t, SharedFormula> shared_formulas;
    std::uint64_t shared_formula_bytes = 0;

    // Cell text given out: in the row being read and in the whole sheet. A shared string or
    // formula in many cells multiplies its text; these keep a small file from filling the
    // memory with one row, or the time with a million.
    std::uint64_t row_text_bytes = 0;
    std::uint64_t sheet_text_bytes = 0;
};

struct SheetStreamState final : PartCursor, XmlHandler {
    SheetStreamState(const WorkbookData& data, std::size_t index, EntryReader entry)
        : book(data),
          decoder(data),
          sheet_index(index),
          reader(std::move(entry)),
          parser(std::make_unique<XmlParser>(*this, data.sheet_parts[index])),
          window(limits::scan_window_bytes) {}

    const WorkbookData& book;
    const CellDecoder decoder;
    const std::size_t sheet_index;
    std::optional<EntryReader> reader;
    std::unique_ptr<XmlParser> parser;
    std::optional<SheetScanner> scanner;
    Phase phase = Phase::head;
    Error error;
    bool finished = false;

    // Bytes read from the part that no reader has taken yet: window[begin, end). In the
    // head and the body, the part comes through this window rather than expat's buffer.
    std::vector<char> window;
    bool sheet_data_started = false;  // the head saw the start tag of <sheetData>
    std::uint64_t sheet_data_begin = 0;  // and where in the part that tag begins and ends
    std::uint64_t sheet_data_end = 0;

    Row* row = nullptr;  // the caller's row, during next()
    bool row_ready = false;
    std::uint32_t delivered_through = 0;  // the last row handed out
    std::uint32_t skip_through = 0;       // read again by expat: rows handed out already

    // The cell being read.
    CellType type = CellType::number;
    bool date_style = false;
    bool has_value = false;
    bool has_formula = false;
    bool has_inline = false;
    bool formula_shared = false;
    std::optional<std::uint32_t> formula_index;
    std::string value_text;
    std::string formula_text;
    std::string inline_text;
    std::string scratch;
    CellFault fault;  // why the decoder refused the cell

    // Stops the sheet with `damage` at the current row, and cell when `at_cell`.
    void fail(Damage damage, bool at_cell = true, std::string_view detail = {}, std::uint64_t count = 0) {
        pause = true;
        parser->fail(Error{.kind = ErrorKind::sheet_damaged,
                           .damage = damage,
                           .sheet = sheet_index,
                           .row = row_number,
                           .column = at_cell ? column : 0,
                           .detail = std::string(detail),
                           .count = count});
    }
    // Stops the sheet at the current cell with what the decoder refused it for.
    void fail(const CellFault& refused) { fail(refused.damage, true, refused.detail, refused.count); }

    void start(std::string_view name, const char** attributes) override {
        if (in_cell) {
            start_in_cell(name, attributes);
        } else if (name == "c" && in_row) {
            start_cell(attributes);
        } else if (name == "row" && in_sheet_data) {
            start_row(attributes);
        } else if (name == "sheetData") {
            in_sheet_data = true;
            if (phase == Phase::head) {
                sheet_data_started = true;
                sheet_data_begin = parser->event_offset();
                sheet_data_end = sheet_data_begin + parser->event_size();
            }
        }
    }

    void end(std::string_view name) override {
        if (in_cell) {
            if (name == "c") {
                in_cell = false;
                finish_cell();
            } else if (name == "rPh") {
                --phonetic_depth;
            } else if (name == "is") {
                has_inline = true;
            }
            if (name == "v" || name == "f" || name == "t") collecting = nullptr;
        } else if (name == "row" && in_row) {
            finish_row();
        } else if (name == "sheetData") {
            in_sheet_data = false;
        }
    }

    void text(std::string_view text) override {
        if (!collecting) return;
        if (collecting->size() + text.size() > limits::cell_text_bytes) {
            fail(Damage::text_too_long);
            return;
        }
        collecting->append(text);
    }

    void start_row(const char** attributes) {
        const char* r = find_attribute(attributes, "r");
        row_number_given = r != nullptr;
        if (r) {
            const auto number = parse_row(r);
            if (!number) {
                row_number = 0;
                fail(Damage::bad_row_number, false, r);
                return;
            }
            row_number = *number;
            if (row_number <= previous_row) {
                fail(Damage::rows_not_ascending, false, {}, previous_row);
                return;
            }
        } else {
            row_number = previous_row + 1;
            if (row_number > limits::max_row) {
                fail(Damage::too_many_rows, false);
                return;
            }
        }
        in_row = true;
        cell_count = 0;
        column = 0;
        row_text_bytes = 0;
    }

    void start_cell(const char** attributes) {
        const CellAttributes cell = cell_attributes(attributes);
        if (place_cell(cell.r) && type_cell(cell.t, cell.s)) open_cell();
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
            if (position->row != row_number && !row_number_given && cell_count == 0 && position->row > previous_row) {
                row_number = position->row;
                row_number_given = true;
            }
            if (position->row != row_number) {
                fail(Damage::cell_of_other_row, false, r);
                return false;
            }
            column = position->column;
        } else if (++column > limits::max_column) {
            column = 0;
            fail(Damage::too_many_cells, false);
            return false;
        }
        if (cell_count >= limits::cells_per_row) {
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
        type = *cell_type;
        if (!decoder.date_style(s, date_style, fault)) {
            fail(fault);
            return false;
        }
        return true;
    }

    // Starts reading the cell's elements, into the next slot of the row.
    void open_cell() {
        in_cell = true;
        has_value = has_formula = has_inline = formula_shared = false;
        formula_index.reset();
        phonetic_depth = 0;
        collecting = nullptr;
        value_text.clear();
        formula_text.clear();
        inline_text.clear();

        if (cell_count == row->cells.size()) row->cells.emplace_back();
        row->cells[cell_count].column = column;
        ++cell_count;
    }

    void start_in_cell(std::string_view name, const char** attributes) {
        if (name == "v") {
            has_value = true;
            value_text.clear();
            collecting = &value_text;
        } else if (name == "f") {
            has_formula = true;
            const char* kind = find_attribute(attributes, "t");
            formula_shared = kind && std::string_view(kind) == "shared";
            std::uint32_t index = 0;
            const char* si = find_attribute(attributes, "si");
            if (si && parse_whole(std::string_view(si), index)) formula_index = index;
            formula_text.clear();
            collecting = &formula_text;
        } else if (name == "is") {
            inline_text.clear();
        } else if (name == "rPh") {
            ++phonetic_depth;
        } else if (name == "t" && phonetic_depth == 0) {
            collecting = &inline_text;
        }
    }

    void finish_row() {
        in_row = false;
        previous_row = row_number;
        if (cell_count == 0) return;    // a <row> without <c> is no row of ours
        if (row_number <= skip_through) return;  // handed out before the part was read again
        row->number = row_number;
        row->cells.resize(cell_count);
        row_ready = true;
        pause = true;
        delivered_through = row_number;
        // The scanner stops by itself; expat must be told.
        if (phase != Phase::body) parser->suspend();
    }

    // A formula cell gives its formula text. A shared formula's dependent cell holds no
    // text: it takes the master's formula moved by its offset from the master.
    bool formula_value(CellValue& value) {
        if (!has_formula) return false;
        if (!formula_text.empty()) {
            if (formula_shared && formula_index && !keep_shared_formula(*formula_index)) return true;
            scratch.assign("=");
            scratch += formula_text;
            set_text(value, scratch);
            return true;
        }
        if (!formula_shared || !formula_index) return false;
        const auto master = shared_formulas.find(*formula_index);
        if (master == shared_formulas.end()) return false;
        scratch.assign("=");
        shift_formula(master->second.text, std::int64_t{row_number} - master->second.row,
                      std::int64_t{column} - master->second.column, scratch);
        set_text(value, scratch);
        return true;
    }

    bool keep_shared_formula(std::uint32_t index) {
        const auto [master, added] = shared_formulas.try_emplace(index);
        if (added && shared_formulas.size() > limits::shared_formula_count) {
            fail(Damage::too_many_shared_formulas);
            return false;
        }
        shared_formula_bytes += formula_text.size();
        shared_formula_bytes -= master->second.text.size();
        if (shared_formula_bytes > limits::shared_formula_bytes) {
            fail(Damage::too_much_formula_text);
            return false;
        }
        master->second = SharedFormula{formula_text, row_number, column};
        return true;
    }

    void finish_cell() {
        CellValue& value = row->cells[cell_count - 1].value;
        finish_value(value);
        if (const auto* text = std::get_if<std::string>(&value)) {
            row_text_bytes += text->size();
            sheet_text_bytes += text->size();
            if (row_text_bytes > limits::row_text_bytes) fail(Damage::row_text_too_large);
            else if (sheet_text_bytes > limits::sheet_text_bytes) fail(Damage::sheet_text_too_large);
        }
    }

    void finish_value(CellValue& value) {
        if (formula_value(value)) return;
        if (type == CellType::inline_string && has_inline) return set_string(value, inline_text);
        if (!decoder.value(type, date_style, value_text, value, fault)) fail(fault);
    }

    // ---- feeding the readers -------------------------------------------------------

    std::string_view pending() const { return {window.data() + window_begin, window_end - window_begin}; }

    void stop_with(const Error& failure) {
        if (!error) error = failure;
        finished = true;
    }

    // Moves the pending bytes to the front and reads more behind them; false on a read
    // error. A full window stays as it is.
    bool read_more() {
        if (window_begin > 0) {
            std::memmove(window.data(), window.data() + window_begin, window_end - window_begin);
            window_offset += window_begin;
            window_end -= window_begin;
            window_begin = 0;
        }
        if (window_end == window.size() || input_done) return true;
        const std::optional<std::size_t> count = reader->read(window.data() + window_end, window.size() - window_end, error);
        if (!count) {
            finished = true;
            return false;
        }
        input_done = *count == 0;
        window_end += *count;
        return true;
    }

    void after_expat(XmlParser::Status status) {
        suspended = status == XmlParser::Status::suspended;
        if (status == XmlParser::Status::failed) return stop_with(parser->error());
        if (row_ready) return;
        if (status == XmlParser::Status::ok && last_given) {
            Error at_end;  // a CRC that does not match shows only now
            if (!reader->finish(at_end)) return stop_with(at_end);
            finished = true;
        }
    }

    // Gives expat the first `count` pending bytes.
    XmlParser::Status feed(std::size_t count, bool last) {
        const XmlParser::Status status = parser->parse_bytes(window.data() + window_begin, count, last);
        window_begin += count;
        last_given = last;
        return status;
    }

    // Expat reads on: pending bytes first, then chunks straight into its own buffer.
    void step_expat() {
        if (suspended) return after_expat(parser->resume());
        if (window_end > window_begin || (input_done && !last_given))
            return after_expat(feed(window_end - window_begin, input_done));
        char* chunk = parser->buffer(limits::read_chunk_bytes);
        std::optional<std::size_t> count;
        if (chunk) count = reader->read(chunk, limits::read_chunk_bytes, error);
        if (!count) return stop_with(parser->error());
        input_done = last_given = *count == 0;
        after_expat(parser->parse(*count, input_done));
    }

    // Expat reads up to the start tag of <sheetData>, which must end one piece, so that
    // the scanner can take over right behind it.
    void step_head() {
        const std::string_view bytes = pending();
        if (window_offset + window_begin == 0 && (bytes.size() >= 2 || input_done) && utf16_start(bytes)) {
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
        const bool at_cut = sheet_data_end == window_offset + window_begin && tag_begin != std::string_view::npos &&
                            sheet_data_begin == window_offset + window_begin - (tag_end + 1) + tag_begin;
        const std::string_view name =
            at_cut ? bytes.substr(tag_begin + 1, found + sheet_data_tag.size() - tag_begin - 1) : std::string_view();
        const char after = bytes[found + sheet_data_tag.size()];
        const bool plain_name = name.find_first_of(" \t\r\n<>/\"'=") == std::string_view::npos;
        if (!at_cut || !in_sheet_data || bytes[tag_end - 1] == '/' || !plain_name ||
            !(after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n'))
            return false;
        scanner.emplace(*this, pause, std::string(name), parser->namespaces(), limits::xml_depth - parser->depth());
        return true;
    }

    // Nothing to cut at yet: expat takes everything in front of the last "<", since a
    // start tag of <sheetData> may begin there, and more bytes are read behind the rest.
    void head_before_tag(std::string_view bytes, std::size_t found) {
        std::size_t keep = bytes.rfind('<', found);
        if (keep == std::string_view::npos || bytes.size() - keep > limits::scan_window_bytes / 4)
            keep = found != std::string_view::npos ? found
                                                   : bytes.size() - std::min(bytes.size(), sheet_data_tag.size());
        if (input_done || window_end - window_begin == window.size()) {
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
            scanner->scan(window.data() + window_begin, window_end - window_begin, input_done, used);
        window_begin += used;
        if (parser->failed()) return stop_with(parser->error());
        switch (step) {
            case SheetScanner::Step::paused: return;
            case SheetScanner::Step::sheet_data_end:
                scanner.reset();
                phase = Phase::expat;  // expat goes on from </sheetData>
                return;
            case SheetScanner::Step::more_input:
                if (window_end - window_begin < window.size()) {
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
        parser = std::make_unique<XmlParser>(*this, book.sheet_parts[sheet_index]);
        phase = Phase::expat;
        static_cast<PartCursor&>(*this) = PartCursor{};
        skip_through = delivered_through;
    }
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

const Error& SheetStream::error() const { return state_->error; }

bool SheetStream::next(Row& row) {
    SheetStreamState& s = *state_;
    s.row = &row;
    s.row_ready = false;
    s.pause = false;
    while (!s.finished) {
        switch (s.phase) {
            case Phase::head: s.step_head(); break;
            case Phase::body: s.step_body(); break;
            case Phase::expat: s.step_expat(); break;
        }
        if (s.row_ready) return true;
    }
    return false;
}

}  // namespace xlsx
