#include "xlsx/formula.h"

#include <optional>

#include "xlsx/limits.h"
#include "xlsx/references.h"

namespace xlsx {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters of names, function names, numbers and references; bytes of UTF-8 letters
// count too, so a name like "Brutoloon_été" is one word.
bool is_word_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '\\' || c == '$' || c == '?' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// One side of a reference: "$A$1", "A1", "$A" (whole column), "1" (whole row).
struct RefPart {
    bool column_fixed = false;
    bool row_fixed = false;
    std::uint32_t column = 0;  // 0: no column part
    std::uint32_t row = 0;     // 0: no row part
};

// Reads a part at `pos`; the number of characters taken, 0 when there is none.
std::size_t read_part(std::string_view f, std::size_t pos, RefPart& part) {
    part = RefPart();
    std::size_t i = pos;
    const bool dollar = i < f.size() && f[i] == '$';
    if (dollar) ++i;
    std::size_t letters_end = i;
    while (letters_end < f.size() && is_letter(f[letters_end])) ++letters_end;
    if (letters_end > i) {
        const auto column = parse_column(f.substr(i, letters_end - i));
        if (!column) return 0;
        part.column = *column;
        part.column_fixed = dollar;
        i = letters_end;
        part.row_fixed = i < f.size() && f[i] == '$';
        if (part.row_fixed) ++i;
    } else {
        part.row_fixed = dollar;  // "$1": the dollar was the row's
    }
    std::size_t digits_end = i;
    while (digits_end < f.size() && is_digit(f[digits_end])) ++digits_end;
    if (digits_end > i) {
        const auto row = parse_row(f.substr(i, digits_end - i));
        if (!row) return 0;
        part.row = *row;
        i = digits_end;
    } else if (part.row_fixed) {
        return 0;  // "A$" without digits
    }
    return (part.column != 0 || part.row != 0) ? i - pos : 0;
}

struct Reference {
    RefPart first;
    RefPart second;
    bool range = false;
    std::size_t length = 0;
};

// A reference at `pos` that ends where a word ends and is not a function name.
std::optional<Reference> read_reference(std::string_view f, std::size_t pos) {
    Reference ref;
    const std::size_t first = read_part(f, pos, ref.first);
    if (first == 0) return std::nullopt;
    const bool is_cell = ref.first.column != 0 && ref.first.row != 0;
    std::size_t end = pos + first;
    if (end < f.size() && f[end] == ':') {
        RefPart second;
        const std::size_t length = read_part(f, end + 1, second);
        const bool same_kind = length != 0 && (second.column != 0) == (ref.first.column != 0) &&
                               (second.row != 0) == (ref.first.row != 0);
        const std::size_t after = end + 1 + length;
        if (same_kind && (after == f.size() || !is_word_char(f[after]))) {
            ref.second = second;
            ref.range = true;
            end = after;
        }
    }
    if (!ref.range && !is_cell) return std::nullopt;  // a lone "A" or "12" is no reference
    if (end < f.size() && (is_word_char(f[end]) || f[end] == '(' || f[end] == '!')) return std::nullopt;
    ref.length = end - pos;
    return ref;
}

bool shift_part(RefPart& part, std::int64_t rows, std::int64_t columns) {
    if (part.column != 0 && !part.column_fixed) {
        const std::int64_t moved = part.column + columns;
        if (moved < 1 || moved > limits::max_column) return false;
        part.column = static_cast<std::uint32_t>(moved);
    }
    if (part.row != 0 && !part.row_fixed) {
        const std::int64_t moved = part.row + rows;
        if (moved < 1 || moved > limits::max_row) return false;
        part.row = static_cast<std::uint32_t>(moved);
    }
    return true;
}

void append_part(std::string& out, const RefPart& part) {
    if (part.column != 0) {
        if (part.column_fixed) out += '$';
        append_column_name(out, part.column);
    }
    if (part.row != 0) {
        if (part.row_fixed) out += '$';
        out += std::to_string(part.row);
    }
}

void append_shifted(std::string& out, Reference ref, std::int64_t rows, std::int64_t columns) {
    if (!shift_part(ref.first, rows, columns) || (ref.range && !shift_part(ref.second, rows, columns))) {
        out += "#REF!";
        return;
    }
    append_part(out, ref.first);
    if (ref.range) {
        out += ':';
        append_part(out, ref.second);
    }
}

// End of a run of word characters from `pos`.
std::size_t word_end(std::string_view f, std::size_t pos) {
    while (pos < f.size() && is_word_char(f[pos])) ++pos;
    return pos;
}

// End of text quoted with `quote` starting at `pos` (doubled quotes stay inside).
std::size_t quoted_end(std::string_view f, std::size_t pos, char quote) {
    std::size_t i = pos + 1;
    while (i < f.size()) {
        if (f[i] == quote) {
            if (i + 1 < f.size() && f[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return f.size();
}

// End of a bracketed part ([1], Table1[[#This Row],[Col]]), brackets nested.
std::size_t bracket_end(std::string_view f, std::size_t pos) {
    int depth = 0;
    for (std::size_t i = pos; i < f.size(); ++i) {
        if (f[i] == '[') ++depth;
        else if (f[i] == ']' && --depth == 0) return i + 1;
    }
    return f.size();
}

// A sheet prefix at `pos` ("Sheet1!", "Sheet1:Sheet3!", "'My sheet'!"): its length, or 0.
std::size_t sheet_prefix(std::string_view f, std::size_t pos) {
    std::size_t end;
    if (f[pos] == '\'') {
        end = quoted_end(f, pos, '\'');
    } else {
        end = word_end(f, pos);
        if (end < f.size() && f[end] == ':') {
            const std::size_t second = word_end(f, end + 1);
            if (second > end + 1 && second < f.size() && f[second] == '!') end = second;
        }
    }
    return (end < f.size() && f[end] == '!') ? end + 1 - pos : 0;
}

}  // namespace

void shift_formula(std::string_view f, std::int64_t rows, std::int64_t columns, std::string& out) {
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"') {
            const std::size_t end = quoted_end(f, i, '"');
            out.append(f.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '[') {
            const std::size_t end = bracket_end(f, i);
            out.append(f.substr(i, end - i));
            i = end;
            continue;
        }
        const bool word_start = c == '\'' || (is_word_char(c) && (i == 0 || !is_word_char(f[i - 1])));
        if (!word_start) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t prefix = sheet_prefix(f, i);
        out.append(f.substr(i, prefix));
        i += prefix;
        if (const auto ref = (i < f.size()) ? read_reference(f, i) : std::nullopt) {
            append_shifted(out, *ref, rows, columns);
            i += ref->length;
        } else if (prefix == 0) {
            const std::size_t end = (c == '\'') ? quoted_end(f, i, '\'') : word_end(f, i);
            out.append(f.substr(i, end - i));
            i = end;
        }
    }
}

}  // namespace xlsx
