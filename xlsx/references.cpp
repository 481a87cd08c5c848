#include "xlsx/references.h"

#include <algorithm>

#include "xlsx/limits.h"

namespace xlsx {

std::optional<std::uint32_t> parse_column(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    std::uint32_t column = 0;
    for (const char c : letters) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'Z') return std::nullopt;
        column = column * 26 + static_cast<std::uint32_t>(upper - 'A' + 1);
    }
    if (column > limits::max_column) return std::nullopt;
    return column;
}

std::optional<std::uint32_t> parse_row(std::string_view digits) {
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    std::uint32_t row = 0;
    for (const char c : digits) {  // seven digits cannot overflow
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (row < 1 || row > limits::max_row) return std::nullopt;
    return row;
}

std::optional<CellPosition> parse_cell_position(std::string_view text) {
    const auto first_digit = std::find_if(text.begin(), text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
    const auto split = static_cast<std::size_t>(first_digit - text.begin());
    const auto column = parse_column(text.substr(0, split));
    const auto row = parse_row(text.substr(split));
    if (!column || !row) return std::nullopt;
    return CellPosition{*row, *column};
}

std::optional<CellPosition> parse_reference(std::string_view text) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    const auto first_digit = std::find_if(text.begin(), text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
    const auto split = static_cast<std::size_t>(first_digit - text.begin());
    std::string_view letters = text.substr(0, split);
    if (!letters.empty() && letters.back() == '$') letters.remove_suffix(1);
    const auto column = parse_column(letters);
    const auto row = parse_row(text.substr(split));
    if (!column || !row) return std::nullopt;
    return CellPosition{*row, *column};
}

void append_column_name(std::string& out, std::uint32_t column) {
    char letters[8];
    int count = 0;
    while (column > 0 && count < 8) {
        const std::uint32_t rest = (column - 1) % 26;
        letters[count++] = static_cast<char>('A' + rest);
        column = (column - 1) / 26;
    }
    while (count > 0) out += letters[--count];
}

std::string cell_name(std::uint32_t row, std::uint32_t column) {
    std::string name;
    append_column_name(name, column);
    name += std::to_string(row);
    return name;
}

}  // namespace xlsx
