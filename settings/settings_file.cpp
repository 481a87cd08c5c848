#include "settings/settings_file.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>

#include "files/files.h"

namespace settings {
namespace {

constexpr std::string_view wanted_section = "LOGLEVEL";
constexpr std::string_view wanted_key = "level";

// A settings file is a few lines; anything far bigger is not one of ours.
constexpr std::uintmax_t max_file_size = 1 << 20;

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string at_line(std::size_t number, std::string_view what) {
    return "regel " + std::to_string(number) + ": " + std::string(what);
}

}  // namespace

bool parse_loglevel(std::string_view ini_text, std::string& level, std::string& error) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (ini_text.substr(0, bom.size()) == bom) ini_text.remove_prefix(bom.size());

    std::set<std::string> sections;
    std::set<std::string> keys;  // of the current section, in lower case
    std::string section;
    bool in_section = false;
    bool found = false;
    std::string value;

    for (std::size_t number = 1; !ini_text.empty(); ++number) {
        const auto end = ini_text.find('\n');
        const std::string_view line = trim(ini_text.substr(0, end));
        ini_text.remove_prefix(end == std::string_view::npos ? ini_text.size() : end + 1);

        if (line.empty() || line.front() == '#' || line.front() == ';') continue;

        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                error = at_line(number, "onvolledige sectienaam \"" + std::string(line) + "\"");
                return false;
            }
            section = std::string(line.substr(1, line.size() - 2));
            if (!sections.insert(section).second) {
                error = at_line(number, "sectie [" + section + "] komt twee keer voor");
                return false;
            }
            in_section = true;
            keys.clear();
            continue;
        }

        // The first "=" or ":" separates; any later one belongs to the value.
        const auto separator = line.find_first_of("=:");
        const std::string_view key = separator == std::string_view::npos
                                         ? std::string_view{}
                                         : trim(line.substr(0, separator));
        if (key.empty()) {
            error = at_line(number, "geen sectie, sleutel met waarde of commentaar: \"" +
                                        std::string(line) + "\"");
            return false;
        }
        if (!in_section) {
            error = at_line(number, "sleutel \"" + std::string(key) + "\" staat voor de eerste sectie");
            return false;
        }
        const std::string key_name = lower(key);
        if (!keys.insert(key_name).second) {
            error = at_line(number, "sleutel \"" + std::string(key) + "\" komt twee keer voor in sectie [" +
                                        section + "]");
            return false;
        }
        if (section == wanted_section && key_name == wanted_key) {
            found = true;
            value = std::string(trim(line.substr(separator + 1)));
        }
    }

    if (!sections.contains(std::string(wanted_section))) {
        error = "sectie [LOGLEVEL] ontbreekt";
        return false;
    }
    if (!found) {
        error = "sleutel level ontbreekt in sectie [LOGLEVEL]";
        return false;
    }
    level = value;
    return true;
}

bool read_loglevel(const std::filesystem::path& path, std::string& level, std::string& error) {
    const std::string name = files::text(path.filename());
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = name + ": bestand kan niet gelezen worden";
        return false;
    }
    if (size > max_file_size) {
        error = name + ": bestand is te groot voor een instellingenbestand";
        return false;
    }
    const files::File in = files::open(path, "rb");
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || std::fread(text.data(), 1, text.size(), in.get()) != text.size()) {
        error = name + ": bestand kan niet gelezen worden";
        return false;
    }
    if (!parse_loglevel(text, level, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

}  // namespace settings
