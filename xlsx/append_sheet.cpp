#include "xlsx/append_sheet.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "xlsx/append_cells.h"
#include "xlsx/append_package.h"
#include "xlsx/references.h"
#include "xlsx/text.h"

namespace xlsx::append {
namespace {

std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// UTF-16 text (without its byte-order mark) as UTF-8; false on a lone surrogate.
bool utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& out) {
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
            if (i + 3 >= bytes.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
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
bool to_utf8(std::string& part, std::string_view part_name, std::string& error) {
    const std::optional<Utf16Start> utf16 = utf16_start(part);
    if (utf16) {
        std::string converted;
        if (!utf16_to_utf8(std::string_view(part).substr(utf16->mark_size), utf16->big_endian, converted)) {
            error = damaged_template("werkblad \"" + std::string(part_name) + "\" heeft ongeldige UTF-16-tekst");
            return false;
        }
        part = std::move(converted);
        if (part.starts_with("\xEF\xBB\xBF")) part.erase(0, 3);
    }

    const std::size_t bom = part.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (part.compare(bom, 5, "<?xml") != 0) return true;
    const std::size_t end = part.find("?>", bom);
    if (end == std::string::npos) return true;  // the parser will report it
    const auto span = attribute_span(std::string_view(part).substr(bom, end - bom), "encoding");
    if (!span) return true;
    const std::string declared = ascii_lower(std::string_view(part).substr(bom + span->first, span->second));
    if (utf16 && (declared == "utf-16" || declared == "utf-16le" || declared == "utf-16be")) {
        part.replace(bom + span->first, span->second, "UTF-8");
        return true;
    }
    if (!utf16 && (declared == "utf-8" || declared == "us-ascii" || declared == "ascii"))
        return true;
    error = "Het printsjabloon gebruikt een tekencodering die niet ondersteund wordt (" + declared +
            ") in werkblad \"" + std::string(part_name) + "\".";
    return false;
}

struct Scan {
    XML_Parser parser = nullptr;
    SheetLayout* layout = nullptr;
    std::string error;
    int depth = 0;
    bool in_sheet_data = false;
    bool sheet_data_seen = false;
    bool dimension_seen = false;
    std::size_t sheet_data_begin = 0;
    std::uint32_t previous_row = 0;
    // the <row> being read
    bool in_row = false;
    std::size_t row_begin = 0;
    std::uint32_t row_number = 0;
    bool row_has_cell = false;
};

void stop(Scan& scan, std::string what) {
    if (scan.error.empty()) scan.error = damaged_template(what);
    XML_StopParser(scan.parser, XML_FALSE);
}

// The value of a row's r attribute, or nullptr when it has none.
const XML_Char* row_reference(const XML_Char** attributes) {
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2)
        if (std::string_view(a[0]) == "r") return a[1];
    return nullptr;
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    Scan& scan = *static_cast<Scan*>(data);
    SheetLayout& layout = *scan.layout;
    ++scan.depth;
    if (scan.depth > limits::xml_depth) return stop(scan, "het werkblad is te diep genest");
    const std::string_view local = local_name(name);
    const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(scan.parser));
    const auto size = static_cast<std::size_t>(XML_GetCurrentByteCount(scan.parser));

    if (scan.depth == 1) {
        if (local != "worksheet") return stop(scan, "het eerste blad is geen werkblad");
    } else if (scan.depth == 2 && local == "dimension" && !scan.dimension_seen) {
        scan.dimension_seen = true;
        if (const auto span = attribute_span(std::string_view(layout.xml).substr(at, size), "ref")) {
            layout.dimension_ref_begin = at + span->first;
            layout.dimension_ref_size = span->second;
        }
    } else if (scan.depth == 2 && local == "sheetData") {
        if (scan.sheet_data_seen) return stop(scan, "het werkblad heeft twee keer sheetData");
        scan.sheet_data_seen = true;
        scan.in_sheet_data = true;
        const std::string_view qualified(name);
        layout.prefix = std::string(qualified.substr(0, qualified.size() - local.size()));
        layout.insert_at = at + size;
        scan.sheet_data_begin = at;
    } else if (scan.depth == 3 && scan.in_sheet_data && local == "row") {
        const XML_Char* given = row_reference(attributes);
        const std::optional<std::uint32_t> parsed = given ? parse_row(given) : scan.previous_row + 1;
        if (!parsed || *parsed > max_sheet_row) return stop(scan, "het werkblad heeft een ongeldig rijnummer");
        const std::uint32_t number = *parsed;
        if (number <= scan.previous_row)
            return stop(scan, "de rijen van het werkblad staan niet in oplopende volgorde");
        scan.previous_row = number;
        scan.in_row = true;
        scan.row_begin = at;
        scan.row_number = number;
        scan.row_has_cell = false;
    } else if (scan.depth == 4 && scan.in_row && local == "c") {
        scan.row_has_cell = true;
    }
}

void XMLCALL on_end(void* data, const XML_Char* name) {
    Scan& scan = *static_cast<Scan*>(data);
    SheetLayout& layout = *scan.layout;
    const std::string_view local = local_name(name);
    // For an empty-element tag the event sits at the end of the tag with no bytes.
    const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(scan.parser));
    const auto size = static_cast<std::size_t>(XML_GetCurrentByteCount(scan.parser));

    if (scan.depth == 3 && scan.in_row && local == "row") {
        scan.in_row = false;
        if (scan.row_has_cell) {
            layout.first_new_row = scan.row_number + 1;
            layout.insert_at = at + size;
            layout.trailing_rows.clear();
        } else {
            layout.trailing_rows.push_back({scan.row_number, scan.row_begin});
        }
    } else if (scan.depth == 2 && scan.in_sheet_data && local == "sheetData") {
        scan.in_sheet_data = false;
        layout.rest_at = at;
        if (size == 0) {
            // <sheetData/>: written back as a start tag and an end tag around the rows.
            const std::string_view tag =
                std::string_view(layout.xml).substr(scan.sheet_data_begin, at - scan.sheet_data_begin);
            layout.insert_at = scan.sheet_data_begin;
            layout.head_extra = std::string(tag.substr(0, tag.rfind('/'))) + ">";
            layout.tail_extra = "</" + layout.prefix + "sheetData>";
        }
    }
    --scan.depth;
}

void XMLCALL refuse_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    stop(*static_cast<Scan*>(data), "het werkblad bevat een DOCTYPE");
}

// The template's range grown to take in the new cells, which start in column A.
std::string widened_dimension(std::string_view old_ref, std::uint32_t first_new_row, const AddedRows& added) {
    CellPosition top_left{.row = first_new_row, .column = 1};
    CellPosition bottom_right{.row = 0, .column = 0};
    const std::size_t colon = old_ref.find(':');
    const auto first = parse_reference(old_ref.substr(0, colon));
    const auto second = colon == std::string_view::npos ? first : parse_reference(old_ref.substr(colon + 1));
    if (first && second) {
        top_left = {.row = std::min(first->row, first_new_row), .column = std::min(first->column, 1u)};
        bottom_right = *second;
    }
    bottom_right.column = std::max(bottom_right.column, added.last_column);
    bottom_right.row = std::max(bottom_right.row, added.last_row_with_cell);
    return cell_name(top_left.row, top_left.column) + ":" + cell_name(bottom_right.row, bottom_right.column);
}

}  // namespace

void split_sheet(const SheetLayout& layout, const AddedRows& added, std::string& head, std::string& tail) {
    const std::string_view xml(layout.xml);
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

std::optional<std::pair<std::size_t, std::size_t>> attribute_span(std::string_view tag, std::string_view name) {
    std::size_t i = 0;
    // Past "<name" or "<?xml".
    while (i < tag.size() && !is_blank(tag[i]) && tag[i] != '>' && tag[i] != '/') ++i;
    while (i < tag.size()) {
        while (i < tag.size() && is_blank(tag[i])) ++i;
        const std::size_t name_begin = i;
        while (i < tag.size() && !is_blank(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/' &&
               tag[i] != '?')
            ++i;
        const std::string_view attribute = tag.substr(name_begin, i - name_begin);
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
        if (attribute == name) return std::make_pair(value_begin, i - value_begin);
        ++i;
    }
    return std::nullopt;
}

bool scan_sheet(std::string part, std::string_view part_name, SheetLayout& layout, std::string& error) {
    if (!to_utf8(part, part_name, error)) return false;
    layout = SheetLayout{};
    layout.xml = std::move(part);
    if (layout.xml.size() > static_cast<std::size_t>(INT_MAX)) {
        error = damaged_template("werkblad \"" + std::string(part_name) + "\" is te groot");
        return false;
    }

    struct ParserFree {
        void operator()(XML_Parser p) const noexcept { XML_ParserFree(p); }
    };
    // The part is UTF-8 now, whatever its declaration said before.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        error = "Onvoldoende geheugen om het printsjabloon te lezen.";
        return false;
    }
    Scan scan;
    scan.parser = parser.get();
    scan.layout = &layout;
    XML_SetUserData(parser.get(), &scan);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetStartDoctypeDeclHandler(parser.get(), refuse_doctype);
    const auto status =
        XML_Parse(parser.get(), layout.xml.data(), static_cast<int>(layout.xml.size()), XML_TRUE);
    if (!scan.error.empty()) {
        error = scan.error;
        return false;
    }
    if (status != XML_STATUS_OK) {
        error = damaged_template("werkblad \"" + std::string(part_name) + "\" is geen geldige XML (regel " +
                                 std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")");
        return false;
    }
    if (!scan.sheet_data_seen) {
        error = damaged_template("werkblad \"" + std::string(part_name) + "\" heeft geen sheetData");
        return false;
    }
    return true;
}

}  // namespace xlsx::append
