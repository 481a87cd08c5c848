#include "app/leftovers.h"

#include <algorithm>

#include "files/files.h"

namespace app {
namespace {

constexpr std::size_t hex_digits = 16;

bool lower_hex(std::string_view text) {
    return text.size() == hex_digits &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<hex>.tmp" at the end of `name`, with at least `before` characters in front of it.
bool ends_in_hex_tmp(std::string_view name, std::size_t before) {
    constexpr std::string_view tmp = ".tmp";
    if (name.size() < before + hex_digits + tmp.size() || !name.ends_with(tmp)) return false;
    return lower_hex(name.substr(name.size() - tmp.size() - hex_digits, hex_digits));
}

}  // namespace

bool temporary_name(std::string_view name) {
    constexpr std::string_view ours = "~fiche28110-";
    if (name.starts_with(ours)) {
        // The zip library once wrote the print workbook through a file of its own beside ours.
        constexpr std::size_t library_suffix = 7;  // "." and six characters
        const std::size_t dot = name.size() >= library_suffix ? name.size() - library_suffix : 0;
        if (name.find('.', dot) == dot && ends_in_hex_tmp(name.substr(0, dot), ours.size() + 1)) return true;
        return ends_in_hex_tmp(name, ours.size() + 1);
    }
    constexpr std::string_view declaration = ".xml.";
    if (!name.starts_with('.') || !ends_in_hex_tmp(name, 1 + declaration.size() - 1)) return false;
    const std::string_view head = name.substr(0, name.size() - hex_digits - std::string_view(".tmp").size());
    return head.size() > declaration.size() && head.ends_with(declaration);
}

void sweep_leftovers(const std::filesystem::path& folder) {
    files::sweep(folder, temporary_name);
}

}  // namespace app
