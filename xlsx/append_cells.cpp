#include "xlsx/append_cells.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "xlsx/references.h"
#include "xlsx/text.h"

namespace xlsx::append {
namespace {

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Spreadsheet programs read "_xHHHH_" in a string as the character HHHH; a text that holds
// those seven characters itself gets its underscore written as "_x005F_".
bool starts_escape_sequence(std::string_view text, std::size_t i) {
    return i + 6 < text.size() && text[i] == '_' && text[i + 1] == 'x' && is_hex(text[i + 2]) &&
           is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_';
}

// Length of the well-formed UTF-8 sequence at `i` and its code point, or 0 when broken
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8_sequence(std::string_view text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void open_tag(std::string& out, std::string_view prefix, std::string_view name) {
    out.push_back('<');
    out.append(prefix);
    out.append(name);
}

void close_tag(std::string& out, std::string_view prefix, std::string_view name) {
    out.append("</");
    out.append(prefix);
    out.append(name);
    out.push_back('>');
}

// The reference "AH12" of a cell, without allocating.
void append_reference(std::string& out, std::uint32_t column, std::string_view row_digits) {
    append_column_name(out, column);
    out.append(row_digits);
}

// Only what a reader needs is written: the print sheet of a large run holds a billion
// bytes of these cells, and the save deflates every one of them.
void append_cell_start(std::string& out, std::string_view prefix, std::uint32_t column, std::string_view row_digits,
                       std::string_view type) {
    open_tag(out, prefix, "c");
    out.append(" r=\"");
    append_reference(out, column, row_digits);
    if (type.empty()) {
        out.append("\">");
        return;
    }
    out.append("\" t=\"");
    out.append(type);
    out.append("\">");
}

void append_value_cell(std::string& out, std::string_view prefix, std::uint32_t column, std::string_view row_digits,
                       std::string_view type, std::string_view value) {
    append_cell_start(out, prefix, column, row_digits, type);
    open_tag(out, prefix, "v");
    out.push_back('>');
    out.append(value);
    close_tag(out, prefix, "v");
    close_tag(out, prefix, "c");
}

void append_text_cell(std::string& out, std::string_view prefix, std::uint32_t column, std::string_view row_digits,
                      std::string_view text) {
    append_cell_start(out, prefix, column, row_digits, "inlineStr");
    open_tag(out, prefix, "is");
    out.push_back('>');
    open_tag(out, prefix, "t");
    // Blanks at either end are kept only when the text says so.
    if (!text.empty() && (is_blank(text.front()) || is_blank(text.back()))) out.append(" xml:space=\"preserve\"");
    out.push_back('>');
    append_cell_text(out, text);
    close_tag(out, prefix, "t");
    close_tag(out, prefix, "is");
    close_tag(out, prefix, "c");
}

// A date-time has no number form here (that would need the workbook's date system and a
// date style), so it goes in as its text "YYYY-MM-DD HH:MM:SS".
std::string date_time_text(const DateTime& value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month,
                  value.day, value.hour, value.minute, value.second);
    return buffer;
}

// Writes the cell for `value` in `column`; false when the value gives no cell at all.
// A number cell needs no type: "n" is what a cell without one holds.
bool append_cell(std::string& out, std::string_view prefix, std::uint32_t column, std::string_view row_digits,
                 const CellValue& value) {
    return std::visit(
        [&](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            char digits[32];
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
                append_value_cell(out, prefix, column, row_digits, {}, std::string_view(digits, end - digits));
            } else if constexpr (std::is_same_v<T, double>) {
                // A number cell cannot hold infinity or NaN; the text keeps the line whole.
                if (!std::isfinite(v)) {
                    append_text_cell(out, prefix, column, row_digits,
                                     std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
                } else {
                    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;  // shortest round trip
                    append_value_cell(out, prefix, column, row_digits, {}, std::string_view(digits, end - digits));
                }
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (v.empty()) return false;
                append_text_cell(out, prefix, column, row_digits, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                append_value_cell(out, prefix, column, row_digits, "b", v ? "1" : "0");
            } else {
                append_text_cell(out, prefix, column, row_digits, date_time_text(v));
            }
            return true;
        },
        value);
}

}  // namespace

std::uint32_t append_row_xml(std::string& out, std::string_view prefix, std::uint32_t row,
                             std::span<const CellValue> values) {
    char digits[16];
    const std::string_view row_digits(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, row).ptr - digits));
    open_tag(out, prefix, "row");
    out.append(" r=\"");
    out.append(row_digits);
    out.append("\">");
    std::uint32_t last_column = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto column = static_cast<std::uint32_t>(i + 1);
        if (append_cell(out, prefix, column, row_digits, values[i])) last_column = column;
    }
    close_tag(out, prefix, "row");
    return last_column;
}

void append_cell_text(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Most text is plain ASCII that goes out as it is: copy such runs whole.
        std::size_t run = i;
        while (run < text.size()) {
            const auto b = static_cast<unsigned char>(text[run]);
            if (b < 0x20 || b >= 0x7F || b == '&' || b == '<' || b == '>' || b == '_') break;
            ++run;
        }
        out.append(text.substr(i, run - i));
        i = run;
        if (i == text.size()) break;
        const char c = text[i];
        switch (c) {
            case '&': out.append("&amp;"); ++i; continue;
            case '<': out.append("&lt;"); ++i; continue;
            case '>': out.append("&gt;"); ++i; continue;
            case '\r': out.append("&#13;"); ++i; continue;  // a parser would turn a bare CR into LF
            case '\t':
            case '\n': out.push_back(c); ++i; continue;
            default: break;
        }
        if (starts_escape_sequence(text, i)) {
            out.append("_x005F_");
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = utf8_sequence(text, i, code);
        if (length == 0) {
            out.append("\xEF\xBF\xBD");  // U+FFFD for a byte that starts no valid sequence
            ++i;
            continue;
        }
        // XML 1.0 has no place for other control characters nor for U+FFFE and U+FFFF.
        const bool allowed = code >= 0x20 && code != 0xFFFE && code != 0xFFFF;
        if (allowed) out.append(text.substr(i, length));
        i += length;
    }
}

}  // namespace xlsx::append
