// Streaming one worksheet: expat is fed 64 KiB at a time from the inflating part and is
// suspended at the end of each <row> that holds cells, so only one row lives in memory.
// Cell buffers (value text, formula text, the row's cells) are reused from row to row.
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "xlsx/dates.h"
#include "xlsx/formula.h"
#include "xlsx/limits.h"
#include "xlsx/messages.h"
#include "xlsx/references.h"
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

std::optional<CellType> parse_cell_type(const XML_Char* text) {
    if (!text) return CellType::number;  // no t: a number
    for (const TypeName& entry : cell_types)
        if (entry.name == text) return entry.type;
    return std::nullopt;
}

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

void set_text(CellValue& value, std::string_view text) {
    if (auto* held = std::get_if<std::string>(&value)) held->assign(text);
    else value.emplace<std::string>(text);
}

template <typename Number>
bool parse_whole(std::string_view text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A stored number: an integer when the text has no ".", "e" or "E" and fits 64 bits.
// A longer run of digits (say 25 of them) cannot be an integer here and is read as a
// decimal, the nearest double, just as Excel itself would hold it.
std::optional<CellValue> parse_number(std::string_view text) {
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    if (text.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t integer = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), integer);
        if (ec == std::errc() && end == text.data() + text.size()) return CellValue(integer);
        if (ec != std::errc::result_out_of_range || end != text.data() + text.size()) return std::nullopt;
    }
    double decimal = 0;
    if (!parse_whole(text, decimal) || !std::isfinite(decimal)) return std::nullopt;
    return CellValue(decimal);
}

struct SharedFormula {
    std::string text;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

}  // namespace

struct SheetStreamState final : XmlHandler {
    SheetStreamState(const WorkbookData& data, std::size_t index, EntryReader entry)
        : book(data), sheet_index(index), reader(std::move(entry)), parser(*this, data.sheet_parts[index]) {}

    const WorkbookData& book;
    const std::size_t sheet_index;
    std::optional<EntryReader> reader;
    XmlParser parser;
    std::string error;
    bool input_done = false;  // the last chunk went to the parser
    bool suspended = false;
    bool finished = false;

    Row* row = nullptr;  // the caller's row, during next()
    bool row_ready = false;

    // Where we are.
    bool in_sheet_data = false;
    bool in_row = false;
    bool in_cell = false;
    bool row_number_given = false;
    std::uint32_t previous_row = 0;
    std::uint32_t row_number = 0;
    std::uint32_t column = 0;
    std::size_t cell_count = 0;

    // The cell being read.
    CellType type = CellType::number;
    bool date_style = false;
    bool has_value = false;
    bool has_formula = false;
    bool has_inline = false;
    bool formula_shared = false;
    std::optional<std::uint32_t> formula_index;
    int phonetic_depth = 0;
    std::string* collecting = nullptr;
    std::string value_text;
    std::string formula_text;
    std::string inline_text;
    std::string scratch;

    std::unordered_map<std::uint32_t, SharedFormula> shared_formulas;

    void fail(std::string_view what, bool at_cell = true) {
        parser.fail(message::damaged_sheet(sheet_index, row_number, at_cell ? column : 0, what));
    }

    void start(std::string_view name, const XML_Char** attributes) override {
        if (in_cell) {
            start_in_cell(name, attributes);
        } else if (name == "c" && in_row) {
            start_cell(attributes);
        } else if (name == "row" && in_sheet_data) {
            start_row(attributes);
        } else if (name == "sheetData") {
            in_sheet_data = true;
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
            fail("bevat een te lange tekst");
            return;
        }
        collecting->append(text);
    }

    void start_row(const XML_Char** attributes) {
        const XML_Char* r = find_attribute(attributes, "r");
        row_number_given = r != nullptr;
        if (r) {
            const auto number = parse_row(r);
            if (!number) {
                row_number = 0;
                fail("ongeldig rijnummer \"" + std::string(r) + "\"", false);
                return;
            }
            row_number = *number;
            if (row_number <= previous_row) {
                fail("de rijnummers lopen niet op (rij " + std::to_string(row_number) + " na rij " +
                         std::to_string(previous_row) + ")",
                     false);
                return;
            }
        } else {
            row_number = previous_row + 1;
            if (row_number > limits::max_row) {
                fail("te veel rijen", false);
                return;
            }
        }
        in_row = true;
        cell_count = 0;
        column = 0;
    }

    void start_cell(const XML_Char** attributes) {
        if (const XML_Char* r = find_attribute(attributes, "r")) {
            const auto position = parse_cell_position(r);
            if (!position) {
                fail("ongeldige celverwijzing \"" + std::string(r) + "\"", false);
                return;
            }
            // A row without its own number takes it from its first cell.
            if (position->row != row_number && !row_number_given && cell_count == 0 && position->row > previous_row) {
                row_number = position->row;
                row_number_given = true;
            }
            if (position->row != row_number) {
                fail("bevat cel " + std::string(r) + ", die niet in deze rij hoort", false);
                return;
            }
            column = position->column;
        } else if (++column > limits::max_column) {
            column = 0;
            fail("te veel cellen", false);
            return;
        }
        if (cell_count >= limits::cells_per_row) {
            fail("te veel cellen", false);
            return;
        }
        const auto cell_type = parse_cell_type(find_attribute(attributes, "t"));
        if (!cell_type) {
            fail("heeft een onbekend celtype");
            return;
        }
        type = *cell_type;
        if (!read_style(find_attribute(attributes, "s"))) return;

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

    bool read_style(const XML_Char* s) {
        date_style = false;
        if (!s) return true;
        std::uint32_t index = 0;
        if (!parse_whole(std::string_view(s), index)) {
            fail("verwijst naar opmaak \"" + std::string(s) + "\", die niet bestaat");
            return false;
        }
        // Style 0 is the default format, also in a workbook that lists no formats.
        if (index == 0 && book.date_styles.empty()) return true;
        if (index >= book.date_styles.size()) {
            fail("verwijst naar opmaak " + std::to_string(index) + ", die niet bestaat (de werkmap heeft er " +
                 std::to_string(book.date_styles.size()) + ")");
            return false;
        }
        date_style = book.date_styles[index];
        return true;
    }

    void start_in_cell(std::string_view name, const XML_Char** attributes) {
        if (name == "v") {
            has_value = true;
            value_text.clear();
            collecting = &value_text;
        } else if (name == "f") {
            has_formula = true;
            const XML_Char* kind = find_attribute(attributes, "t");
            formula_shared = kind && std::string_view(kind) == "shared";
            std::uint32_t index = 0;
            const XML_Char* si = find_attribute(attributes, "si");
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
        if (cell_count == 0) return;  // a <row> without <c> is no row of ours
        row->number = row_number;
        row->cells.resize(cell_count);
        row_ready = true;
        parser.suspend();
    }

    // A formula cell gives its formula text. A shared formula's dependent cell holds no
    // text: it takes the master's formula moved by its offset from the master.
    bool formula_value(CellValue& value) {
        if (!has_formula) return false;
        if (!formula_text.empty()) {
            if (formula_shared && formula_index)
                shared_formulas.insert_or_assign(*formula_index, SharedFormula{formula_text, row_number, column});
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

    void finish_cell() {
        CellValue& value = row->cells[cell_count - 1].value;
        if (formula_value(value)) return;
        const std::string_view stored = value_text;
        if (type == CellType::inline_string) {
            if (has_inline) set_text(value, inline_text);
            else if (!stored.empty()) set_text(value, stored);
            else value.emplace<std::monostate>();
            return;
        }
        if (stored.empty()) {
            value.emplace<std::monostate>();
            return;
        }
        switch (type) {
            case CellType::number: return number_value(value, trim(stored));
            case CellType::shared_string: return shared_string_value(value, trim(stored));
            case CellType::formula_string:
            case CellType::error: return set_text(value, stored);
            case CellType::boolean: return boolean_value(value, trim(stored));
            case CellType::date: return date_value(value, trim(stored));
            case CellType::inline_string: return;
        }
    }

    void number_value(CellValue& value, std::string_view text) {
        std::optional<CellValue> number = parse_number(text);
        if (!number) {
            fail("bevat een ongeldig getal \"" + std::string(text) + "\"");
            return;
        }
        if (date_style) {
            const double serial = std::holds_alternative<double>(*number)
                                      ? std::get<double>(*number)
                                      : static_cast<double>(std::get<std::int64_t>(*number));
            if (const auto date = serial_to_date_time(serial, book.date1904)) {
                value = *date;
                return;
            }
        }
        value = std::move(*number);
    }

    void shared_string_value(CellValue& value, std::string_view text) {
        std::uint64_t index = 0;
        if (!parse_whole(text, index) || index >= book.shared_strings.size()) {
            fail("verwijst naar gedeelde tekst " + std::string(text) + ", die niet bestaat (de werkmap heeft er " +
                 std::to_string(book.shared_strings.size()) + ")");
            return;
        }
        set_text(value, book.shared_strings.at(index));
    }

    void boolean_value(CellValue& value, std::string_view text) {
        if (text == "1" || text == "true") value = true;
        else if (text == "0" || text == "false") value = false;
        else fail("bevat een ongeldige waarheidswaarde \"" + std::string(text) + "\"");
    }

    void date_value(CellValue& value, std::string_view text) {
        if (const auto date = parse_iso_date_time(text)) value = *date;
        else fail("bevat een ongeldige datum \"" + std::string(text) + "\"");
    }
};

std::optional<SheetStream> Workbook::stream_sheet(std::size_t index, std::string& error) const {
    if (index >= data_->sheet_parts.size()) {
        error = "De werkmap heeft geen werkblad " + std::to_string(index + 1) + ".";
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

const std::string& SheetStream::error() const { return state_->error; }

bool SheetStream::next(Row& row) {
    SheetStreamState& s = *state_;
    if (s.finished) return false;
    s.row = &row;
    s.row_ready = false;
    for (;;) {
        XmlParser::Status status;
        if (s.suspended) {
            status = s.parser.resume();
        } else {
            char* chunk = s.parser.buffer(limits::read_chunk_bytes);
            std::optional<std::size_t> count;
            if (chunk) count = s.reader->read(chunk, limits::read_chunk_bytes, s.error);
            if (!count) {
                if (s.error.empty()) s.error = s.parser.error();
                s.finished = true;
                return false;
            }
            s.input_done = *count == 0;
            status = s.parser.parse(*count, s.input_done);
        }
        s.suspended = status == XmlParser::Status::suspended;
        if (status == XmlParser::Status::failed) {
            s.error = s.parser.error();
            s.finished = true;
            return false;
        }
        if (s.row_ready) return true;
        if (status == XmlParser::Status::ok && s.input_done) {
            s.finished = true;
            s.reader->finish(s.error);
            return false;
        }
    }
}

}  // namespace xlsx
