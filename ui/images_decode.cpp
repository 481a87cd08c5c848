#include <cstdint>

#include "ui/images.h"

namespace ui::images {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string decode_base64(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int value = sextet(c);
        if (value < 0) break;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

std::string logo_gif() { return decode_base64(logo_gif_base64); }

std::array<std::string, 4> icon_pngs() {
    return {decode_base64(icon64_png_base64), decode_base64(icon32_png_base64), decode_base64(icon24_png_base64),
            decode_base64(icon16_png_base64)};
}

}  // namespace ui::images
