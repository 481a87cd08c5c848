#include "xlsx/text_escapes.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "xlsx/text.h"

namespace xlsx {
namespace {

constexpr std::size_t escape_length = 7;  // "_xHHHH_"

// The code unit of the escape at `at`, if there is one.
std::optional<std::uint32_t> escape_at(std::string_view text, std::size_t at) {
    if (at + escape_length > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return std::nullopt;
    std::uint32_t unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<std::uint32_t>(digit);
    }
    return unit;
}

}  // namespace

void decode_text_escapes(std::string& text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos) return;  // the common case: nothing to do, nothing copied
    std::string out(text, 0, at);
    while (at < text.size()) {
        const std::optional<std::uint32_t> unit = escape_at(text, at);
        if (!unit) {
            out.push_back(text[at++]);
            continue;
        }
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            const std::optional<std::uint32_t> low = escape_at(text, at + escape_length);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
                at += 2 * escape_length;
                continue;
            }
        }
        if (*unit >= 0xD800 && *unit <= 0xDFFF) {
            out.push_back(text[at++]);  // a lone surrogate: no character to give
            continue;
        }
        append_utf8(out, *unit);
        at += escape_length;
    }
    text = std::move(out);
}

}  // namespace xlsx
