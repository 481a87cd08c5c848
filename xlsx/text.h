// Small text helpers shared by the reader and the appender: XML's blanks, ASCII case and
// hex digits, UTF-8 encoding, and a part's UTF-16 start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xlsx {

// The four characters XML counts as white space.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `text` without blanks at either end.
constexpr std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// A..Z to a..z; every other byte as it is.
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// The value of a hex digit of either case, or -1.
constexpr int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the code point as UTF-8 to `out` (room for 4 bytes); returns the byte count.
constexpr std::size_t encode_utf8(std::uint32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

inline void append_utf8(std::string& out, std::uint32_t code) {
    char bytes[4];
    out.append(bytes, encode_utf8(code, bytes));
}

// A part that starts as UTF-16 the way expat tells it: a byte-order mark, or "<" as one of
// its first two bytes beside a zero.
struct Utf16Start {
    bool big_endian = false;
    std::size_t mark_size = 0;  // 2 after a byte-order mark, else 0
};
constexpr std::optional<Utf16Start> utf16_start(std::string_view bytes) {
    const auto starts = [&](std::string_view head) { return bytes.substr(0, head.size()) == head; };
    if (starts("\xFE\xFF")) return Utf16Start{true, 2};
    if (starts("\xFF\xFE")) return Utf16Start{false, 2};
    if (starts(std::string_view("\0<", 2))) return Utf16Start{true, 0};
    if (starts(std::string_view("<\0", 2))) return Utf16Start{false, 0};
    return std::nullopt;
}

}  // namespace xlsx
