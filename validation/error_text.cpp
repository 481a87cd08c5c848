#include "validation/error_text.h"

namespace validation {
namespace {

void append_quoted(std::string& out, std::string_view text) {
    const bool has_single = text.find('\'') != std::string_view::npos;
    const bool has_double = text.find('"') != std::string_view::npos;
    const char quote = (has_single && !has_double) ? '"' : '\'';
    out.push_back(quote);
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c == quote) out.push_back('\\');
                out.push_back(c);
        }
    }
    out.push_back(quote);
}

}  // namespace

std::string error_text(std::string_view field_id, std::span<const std::string> messages) {
    std::string text = "{";
    append_quoted(text, field_id);
    text += ": [";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) text += ", ";
        append_quoted(text, messages[i]);
    }
    text += "]}";
    return text;
}

}  // namespace validation
