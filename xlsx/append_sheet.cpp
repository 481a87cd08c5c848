/*
 * Finds the places in a worksheet part where rows can be inserted, then cuts the part there.
 * scan_sheet brings the text to UTF-8, keeps it in the layout and runs SheetScan over it, which
 * records byte offsets into that same text instead of building a tree. split_sheet comes later,
 * once the added rows are known, and builds the text before and after them from those offsets. The
 * offsets hold only as long as the layout's xml stays unchanged between the two calls.
 */
#include "xlsx/append_sheet.h"

#include <algorithm>
#include <utility>

#include "xlsx/append_cells.h"
#include "xlsx/limits.h"
#include "xlsx/references.h"
#include "xlsx/text.h"
#include "xlsx/xml_parser.h"

namespace xlsx::append {
namespace {

Error damaged_template(std::string_view part_name, Damage damage) {
    return Error{.kind = ErrorKind::template_damaged, .damage = damage, .part = std::string(part_name)};
}

// The span of attribute `name`'s value inside one start tag (or XML declaration) as
// written, relative to the start of `tag`.
std::optional<std::pair<std::size_t, std::size_t>> attribute_span(std::string_view tag, std::string_view name) {
    // The scan works on the raw tag because the parser hands over attribute values but not where
    // they stand, and the range has to be replaced in place.
    std::size_t i = 0;
    // Past "<name" or "<?xml".
    while (i < tag.size() && !is_blank(tag[i]) && tag[i] != '>' && tag[i] != '/') ++i;
    // Each turn reads one name="value" pair and starts just past the tag name or the previous
    // closing quote.
    while (i < tag.size()) {
        while (i < tag.size() && is_blank(tag[i])) ++i;
        const std::size_t name_begin = i;
        while (i < tag.size() && !is_blank(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/' &&
               tag[i] != '?')
            ++i;
        const std::string_view attribute = tag.substr(name_begin, i - name_begin);
        // An empty name means that the scan stands on "/", "?", ">" or the end of the tag, so no
        // attributes are left.
        if (attribute.empty()) return std::nullopt;
        while (i < tag.size() && is_blank(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') return std::nullopt;
        ++i;
        while (i < tag.size() && is_blank(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        const std::size_t value_begin = i;
        while (i < tag.size() && tag[i] != quote) ++i;
        if (i >= tag.size()) return std::nullopt;
        // For <dimension ref="A1:C5"> and the name "ref" this gives offset 16 and size 5, both
        // without the quotes.
        if (attribute == name) return std::make_pair(value_begin, i - value_begin);
        ++i;
    }
    return std::nullopt;
}

// UTF-16 text (without its byte-order mark) as UTF-8; false on a lone surrogate.
bool utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& out) {
    // An odd byte count cannot be whole 16-bit units, and the check also keeps unit() from reading
    // past the end.
    if (bytes.size() % 2 != 0) return false;
    out.clear();
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return big_endian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The low surrogate takes up bytes i + 2 and i + 3, so both must exist before it is
            // read.
            if (i + 3 >= bytes.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2 below
            // skips the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        append_utf8(out, code);
    }
    return true;
}

// Brings the part to UTF-8. A UTF-16 part is converted and its declaration made to say
// UTF-8, because the rows we write are UTF-8 and must match the rest of the part.
bool to_utf8(std::string& part, std::string_view part_name, Error& error) {
    const std::optional<Utf16Start> utf16 = utf16_start(part);
    if (utf16) {
        std::string converted;
        if (!utf16_to_utf8(std::string_view(part).substr(utf16->mark_size), utf16->big_endian, converted)) {
            error = damaged_template(part_name, Damage::bad_utf16);
            return false;
        }
        part = std::move(converted);
        // A U+FEFF that is still in front after the conversion would now be a UTF-8 mark, so it is
        // cut off too.
        if (part.starts_with("\xEF\xBB\xBF")) part.erase(0, 3);
    }

    // A part that came in as UTF-8 keeps its mark; the offsets below are shifted by it so that
    // they still index the whole part.
    const std::size_t bom = part.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (part.compare(bom, 5, "<?xml") != 0) return true;
    const std::size_t end = part.find("?>", bom);
    if (end == std::string::npos) return true;  // the parser will report it
    const auto span = attribute_span(std::string_view(part).substr(bom, end - bom), "encoding");
    if (!span) return true;
    // Lower case makes "UTF-8" and "utf-8" compare equal; the error below reports this lowered
    // form.
    const std::string declared = ascii_lower(std::string_view(part).substr(bom + span->first, span->second));
    // Only a declaration that agrees with the UTF-16 bytes is rewritten. A UTF-16 part that
    // declares "utf-8", say, falls through to the error.
    if (utf16 && (declared == "utf-16" || declared == "utf-16le" || declared == "utf-16be")) {
        part.replace(bom + span->first, span->second, "UTF-8");
        return true;
    }
    // ASCII is a subset of UTF-8, so these parts need no conversion and UTF-8 rows can join them.
    if (!utf16 && (declared == "utf-8" || declared == "us-ascii" || declared == "ascii"))
        return true;
    error = Error{.kind = ErrorKind::template_encoding, .part = std::string(part_name), .detail = declared};
    return false;
}

// The tag name as written ("x:sheetData") at the start of `tag` ("<x:sheetData ...>").
std::string_view tag_name(std::string_view tag) {
    const std::string_view name = tag.substr(1);
    return name.substr(0, name.find_first_of(" \t\r\n/>"));
}

// The value of a row's own r attribute, or nullptr when it has none.
const char* row_reference(const char** attributes) {
    // The array alternates names and values and ends with a null name, hence the steps of two.
    for (const char** a = attributes; a[0] != nullptr; a += 2)
        if (std::string_view(a[0]) == "r") return a[1];
    return nullptr;
}

// Records the cut points while the parser runs. Elements count only at their expected depth
// (worksheet 1, sheetData 2, row 3, c 4), so elements with the same names nested elsewhere are
// ignored. attach must be called before parsing, since both handlers ask the parser for its depth
// and position.
class SheetScan final : public XmlHandler {
public:
    SheetScan(SheetLayout& layout, std::string_view part_name) : layout_(layout), part_name_(part_name) {}
    void attach(XmlParser& parser) { parser_ = &parser; }

    void start(std::string_view local, const char** attributes) override {
        const int depth = parser_->depth();
        const auto at = static_cast<std::size_t>(parser_->event_offset());
        const std::size_t size = parser_->event_size();

        if (depth == 1) {
            if (local != "worksheet") return stop(Damage::not_a_worksheet);
        } else if (depth == 2 && local == "dimension" && !dimension_seen_) {
            dimension_seen_ = true;
            // The offset found is relative to the tag, so the tag's own position is added to make
            // it an offset in the part.
            if (const auto span = attribute_span(std::string_view(layout_.xml).substr(at, size), "ref")) {
                layout_.dimension_ref_begin = at + span->first;
                layout_.dimension_ref_size = span->second;
            }
        } else if (depth == 2 && local == "sheetData") {
            // A second sheetData would overwrite the insertion point of the first, so it is
            // refused.
            if (sheet_data_seen) return stop(Damage::sheet_data_twice);
            sheet_data_seen = true;
            in_sheet_data_ = true;
            // For "x:sheetData" the nine letters of the local name are taken off the end, which
            // leaves "x:". The new rows and the end tag made below need the same prefix.
            const std::string_view qualified = tag_name(std::string_view(layout_.xml).substr(at, size));
            layout_.prefix = std::string(qualified.substr(0, qualified.size() - local.size()));
            // This is the insertion point while no row holds a cell: directly after the start tag.
            layout_.insert_at = at + size;
            sheet_data_begin_ = at;
        } else if (depth == 3 && in_sheet_data_ && local == "row") {
            const char* given = row_reference(attributes);
            // A row without a number follows the one before it: after row 7 it counts as row 8,
            // and as row 1 when it comes first.
            const std::optional<std::uint32_t> parsed = given ? parse_row(given) : previous_row_ + 1;
            if (!parsed || *parsed > limits::max_row) return stop(Damage::bad_row_number);
            const std::uint32_t number = *parsed;
            // Strictly rising numbers are what make "below the last row with a cell" also mean
            // later in the text. Duplicates are refused as well, and so is 0, since previous_row_
            // starts there.
            if (number <= previous_row_) return stop(Damage::rows_not_ascending);
            previous_row_ = number;
            in_row_ = true;
            row_begin_ = at;
            row_number_ = number;
            row_has_cell_ = false;
        } else if (depth == 4 && in_row_ && local == "c") {
            row_has_cell_ = true;
        }
    }

    void end(std::string_view local) override {
        // The parser has already left the element here, so one is added to get the depth that
        // start() saw for it.
        const int depth = parser_->depth() + 1;  // of the element that ends
        // For an empty-element tag the event sits at the end of the tag with no bytes.
        const auto at = static_cast<std::size_t>(parser_->event_offset());
        const std::size_t size = parser_->event_size();

        if (depth == 3 && in_row_ && local == "row") {
            in_row_ = false;
            if (row_has_cell_) {
                // With cells in rows 1 to 5, new rows begin at 6 and go in right after the end tag
                // of row 5.
                layout_.first_new_row = row_number_ + 1;
                layout_.insert_at = at + size;
                // The cell-less rows collected so far turn out to lie above a row with a cell, so
                // they belong to the untouched head.
                layout_.trailing_rows.clear();
            } else {
                layout_.trailing_rows.push_back({row_number_, row_begin_});
            }
        } else if (depth == 2 && in_sheet_data_ && local == "sheetData") {
            in_sheet_data_ = false;
            // With a separate end tag this is where that tag begins; for <sheetData/> it is just
            // past the whole tag.
            layout_.rest_at = at;
            if (size == 0) {
                // <sheetData/>: written back as a start tag and an end tag around the rows.
                const std::string_view tag =
                    std::string_view(layout_.xml).substr(sheet_data_begin_, at - sheet_data_begin_);
                // The head must stop before the empty-element tag, because head_extra writes that
                // tag again in its open form.
                layout_.insert_at = sheet_data_begin_;
                // Cutting at the last slash keeps the attributes and the prefix: <x:sheetData/>
                // becomes <x:sheetData>.
                layout_.head_extra = std::string(tag.substr(0, tag.rfind('/'))) + ">";
                layout_.tail_extra = "</" + layout_.prefix + "sheetData>";
            }
        }
    }

    bool sheet_data_seen = false;

private:
    // The failure goes through the parser, so that scan_sheet gets it from parser.error() like any
    // fault of the XML itself.
    void stop(Damage damage) { parser_->fail(damaged_template(part_name_, damage)); }

    SheetLayout& layout_;
    // Only a view, so the caller's name must outlive the scan.
    std::string_view part_name_;
    XmlParser* parser_ = nullptr;
    bool in_sheet_data_ = false;
    std::size_t sheet_data_begin_ = 0;
    std::uint32_t previous_row_ = 0;
    bool dimension_seen_ = false;
    // the <row> being read
    bool in_row_ = false;
    std::size_t row_begin_ = 0;
    std::uint32_t row_number_ = 0;
    bool row_has_cell_ = false;
};

// What the parser itself refused, as a fault of the template.
Error template_error(Error parsed) {
    // Errors of another kind pass unchanged; only a damaged part is reworded to blame the
    // template.
    if (parsed.kind != ErrorKind::part_damaged) return parsed;
    if (parsed.damage == Damage::out_of_memory) return Error{.kind = ErrorKind::template_out_of_memory};
    parsed.kind = ErrorKind::template_damaged;
    return parsed;
}

// The template's range grown to take in the new cells, which start in column A.
std::string widened_dimension(std::string_view old_ref, std::uint32_t first_new_row, const AddedRows& added) {
    // These corners are used when the old range cannot be read; the result then covers just the
    // added rows, from column A.
    CellPosition top_left{.row = first_new_row, .column = 1};
    CellPosition bottom_right{.row = 0, .column = 0};
    const std::size_t colon = old_ref.find(':');
    const auto first = parse_reference(old_ref.substr(0, colon));
    // A single cell such as "A1" serves as both corners.
    const auto second = colon == std::string_view::npos ? first : parse_reference(old_ref.substr(colon + 1));
    if (first && second) {
        top_left = {.row = std::min(first->row, first_new_row), .column = std::min(first->column, 1u)};
        bottom_right = *second;
    }
    // "B2:D10" with rows 11 to 13 added up to column E becomes "A2:E13". Taking the larger value
    // means the range never shrinks at this corner.
    bottom_right.column = std::max(bottom_right.column, added.last_column);
    bottom_right.row = std::max(bottom_right.row, added.last_row_with_cell);
    return cell_name(top_left.row, top_left.column) + ":" + cell_name(bottom_right.row, bottom_right.column);
}

}  // namespace

void split_sheet(const SheetLayout& layout, const AddedRows& added, std::string& head, std::string& tail) {
    const std::string_view xml(layout.xml);
    // The range is left alone when no new row got a cell, and also when the dimension lies beyond
    // the insertion point, because the head ends there.
    const bool widen = layout.dimension_ref_begin && added.last_row_with_cell > 0 &&
                       *layout.dimension_ref_begin + layout.dimension_ref_size <= layout.insert_at;
    if (widen) {
        const std::size_t begin = *layout.dimension_ref_begin;
        head.assign(xml.substr(0, begin));
        head += widened_dimension(xml.substr(begin, layout.dimension_ref_size), layout.first_new_row, added);
        head.append(xml.substr(begin + layout.dimension_ref_size, layout.insert_at - begin - layout.dimension_ref_size));
    } else {
        head.assign(xml.substr(0, layout.insert_at));
    }
    head += layout.head_extra;

    // Cell-less rows the new rows run over are left out; the ones below them stay.
    const std::uint32_t last_new_row = layout.first_new_row + added.count - 1;
    // With new rows 6 to 8 and cell-less rows 7 and 10, the text goes on at row 10. If no such row
    // lies below the new ones, it goes on at rest_at.
    std::size_t rest = layout.rest_at;
    for (const TrailingRow& row : layout.trailing_rows) {
        if (row.number > last_new_row) {
            rest = row.begin;
            break;
        }
    }
    tail = layout.tail_extra;
    tail.append(xml.substr(rest));
}

bool scan_sheet(std::string part, std::string_view part_name, SheetLayout& layout, Error& error) {
    if (!to_utf8(part, part_name, error)) return false;
    // A fresh layout keeps offsets and trailing rows of an earlier scan from mixing with this one.
    layout = SheetLayout{};
    layout.xml = std::move(part);

    SheetScan scan(layout, part_name);
    // The part is UTF-8 now, whatever its declaration said before.
    XmlParser parser(scan, std::string(part_name), "UTF-8");
    scan.attach(parser);
    const std::string_view xml = layout.xml;
    // The text is fed in chunks, but always from the same string and from its start, so the event
    // offsets index layout.xml directly. An empty part still gets one final call with size 0.
    for (std::size_t at = 0;;) {
        const std::size_t size = std::min(xml.size() - at, limits::read_chunk_bytes);
        const bool last = at + size == xml.size();
        if (parser.parse_bytes(xml.data() + at, size, last) != XmlParser::Status::ok) {
            error = template_error(parser.error());
            return false;
        }
        at += size;
        if (last) break;
    }
    // Well-formed XML may still lack sheetData, which leaves no place for the rows.
    if (!scan.sheet_data_seen) {
        error = damaged_template(part_name, Damage::no_sheet_data);
        return false;
    }
    return true;
}

}  // namespace xlsx::append
