#include "output/characters.h"

#include <cstddef>

namespace output {
namespace {

// The code point of the UTF-8 sequence at `i` and its length. A sequence that is cut
// short, overlong or above U+10FFFF gives U+FFFD and length 1; an encoded surrogate gives
// its own code.
char32_t next_code_point(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t count = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) count = 2, code = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) count = 3, code = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) count = 4, code = lead & 0x07, minimum = 0x10000;
    else return 0xFFFD;
    if (i + count > text.size()) return 0xFFFD;
    for (std::size_t k = 1; k < count; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF) return 0xFFFD;
    length = count;
    return code;
}

// Plain ASCII from the space on, the common case, needs no decoding.
bool plain(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80; }

}  // namespace

std::optional<fields::Uncarried> first_refused(std::string_view text, bool (*refused)(char32_t code)) {
    for (std::size_t i = 0; i < text.size();) {
        if (plain(text[i])) {
            ++i;
            continue;
        }
        std::size_t length = 1;
        const char32_t code = next_code_point(text, i, length);
        if (refused(code) || (code == 0xFFFD && length == 1)) return fields::Uncarried{code, i, length};
        i += length;
    }
    return std::nullopt;
}

}  // namespace output
