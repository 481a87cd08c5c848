#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "files/files.h"

namespace settings {
namespace {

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

// What is wrong, as the end of a sentence that names the file and the line.
std::string what_is_wrong(const SettingsError& e) {
    switch (e.fault) {
        case SettingsFault::none: break;
        case SettingsFault::unreadable: return "bestand kan niet gelezen worden";
        case SettingsFault::too_large: return "bestand is te groot voor een instellingenbestand";
        case SettingsFault::incomplete_section: return "onvolledige sectienaam \"" + e.text + "\"";
        case SettingsFault::section_twice: return "sectie [" + e.section + "] komt twee keer voor";
        case SettingsFault::stray_line: return "geen sectie, sleutel met waarde of commentaar: \"" + e.text + "\"";
        case SettingsFault::key_before_section: return "sleutel \"" + e.text + "\" staat voor de eerste sectie";
        case SettingsFault::key_twice:
            return "sleutel \"" + e.text + "\" komt twee keer voor in sectie [" + e.section + "]";
        case SettingsFault::no_section: return "sectie [LOGLEVEL] ontbreekt";
        case SettingsFault::no_key: return "sleutel level ontbreekt in sectie [LOGLEVEL]";
        case SettingsFault::strict_value:
            return "sleutel strikt in sectie [CONTROLE] moet ja of nee zijn, niet \"" + e.text + "\"";
    }
    return {};
}

SettingsError at_line(std::size_t number, SettingsFault fault, std::string_view text, std::string_view section = {}) {
    return SettingsError{.fault = fault, .line = number, .text = std::string(text), .section = std::string(section)};
}

void set_level(Settings& settings, std::string_view value) { settings.level = std::string(value); }
void set_strict(Settings& settings, std::string_view value) { settings.strict = lower(value) == "ja"; }

constexpr std::string_view ja_nee[] = {"ja", "nee"};

// A key the file knows: a new key is a new line below. Its section is matched as written,
// the key in any letter case. A file that lacks the key is refused with `without_section`
// when it lacks the section too, else with `without_key` (none: the key may be left out);
// a value not among `allowed` (compared in lower case; none listed: any value) is refused
// with `not_allowed`. The values go into the settings only when the whole file is accepted.
struct KnownKey {
    std::string_view section;
    std::string_view key;  // in lower case
    SettingsFault without_section;
    SettingsFault without_key;
    std::span<const std::string_view> allowed;
    SettingsFault not_allowed;
    void (*store)(Settings&, std::string_view value);  // the value as written, blanks around it dropped
};

// clang-format off
constexpr KnownKey known_keys[] = {
    // section, key, without section, without key, allowed, not allowed, where the value goes
    {"LOGLEVEL", "level", SettingsFault::no_section, SettingsFault::no_key, {}, SettingsFault::none, set_level},
    {"CONTROLE", "strikt", SettingsFault::none, SettingsFault::none, ja_nee, SettingsFault::strict_value, set_strict},
};
// clang-format on

// What the file says for a known key: its value and the line it is on.
struct Found {
    std::optional<std::string> value;
    std::size_t line = 0;
};

}  // namespace

std::string to_dutch(const SettingsError& error) {
    std::string sentence;
    if (!error.file.empty()) sentence = files::text(error.file.filename()) + ": ";
    if (error.line != 0) sentence += "regel " + std::to_string(error.line) + ": ";
    return sentence + what_is_wrong(error);
}

namespace {

// What the lines say: the sections, and each known key's value. False at the first line
// that is not a comment, a section or a key of one, with `error` saying why.
bool read_lines(std::string_view ini_text, std::set<std::string>& sections,
                std::array<Found, std::size(known_keys)>& found, SettingsError& error) {
    std::set<std::string> keys;  // of the current section, in lower case
    std::string section;
    bool in_section = false;
    for (std::size_t number = 1; !ini_text.empty(); ++number) {
        const auto end = ini_text.find('\n');
        const std::string_view line = trim(ini_text.substr(0, end));
        ini_text.remove_prefix(end == std::string_view::npos ? ini_text.size() : end + 1);

        if (line.empty() || line.front() == '#' || line.front() == ';') continue;

        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                error = at_line(number, SettingsFault::incomplete_section, line);
                return false;
            }
            section = std::string(line.substr(1, line.size() - 2));
            if (!sections.insert(section).second) {
                error = at_line(number, SettingsFault::section_twice, {}, section);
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
            error = at_line(number, SettingsFault::stray_line, line);
            return false;
        }
        if (!in_section) {
            error = at_line(number, SettingsFault::key_before_section, key);
            return false;
        }
        const std::string key_name = lower(key);
        if (!keys.insert(key_name).second) {
            error = at_line(number, SettingsFault::key_twice, key, section);
            return false;
        }
        for (std::size_t i = 0; i < std::size(known_keys); ++i)
            if (section == known_keys[i].section && key_name == known_keys[i].key)
                found[i] = {std::string(trim(line.substr(separator + 1))), number};
    }
    return true;
}

// The file as a whole: a missing key before a value that is not allowed.
bool check_found(const std::set<std::string>& sections, const std::array<Found, std::size(known_keys)>& found,
                 SettingsError& error) {
    for (std::size_t i = 0; i < std::size(known_keys); ++i) {
        const KnownKey& known = known_keys[i];
        if (found[i].value) continue;
        const SettingsFault fault =
            sections.contains(std::string(known.section)) ? known.without_key : known.without_section;
        if (fault != SettingsFault::none) {
            error = SettingsError{.fault = fault};
            return false;
        }
    }
    for (std::size_t i = 0; i < std::size(known_keys); ++i) {
        const std::span<const std::string_view> allowed = known_keys[i].allowed;
        if (!found[i].value || allowed.empty()) continue;
        if (std::find(allowed.begin(), allowed.end(), lower(*found[i].value)) == allowed.end()) {
            error = at_line(found[i].line, known_keys[i].not_allowed, *found[i].value);
            return false;
        }
    }
    return true;
}

}  // namespace

bool parse_settings(std::string_view ini_text, Settings& settings, SettingsError& error) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (ini_text.substr(0, bom.size()) == bom) ini_text.remove_prefix(bom.size());

    std::set<std::string> sections;
    std::array<Found, std::size(known_keys)> found;
    if (!read_lines(ini_text, sections, found, error) || !check_found(sections, found, error)) return false;
    Settings read;
    for (std::size_t i = 0; i < std::size(known_keys); ++i)
        if (found[i].value) known_keys[i].store(read, *found[i].value);
    settings = read;
    return true;
}

bool read_settings(const std::filesystem::path& path, Settings& settings, SettingsError& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = SettingsError{.fault = SettingsFault::unreadable, .file = path};
        return false;
    }
    if (size > max_file_size) {
        error = SettingsError{.fault = SettingsFault::too_large, .file = path};
        return false;
    }
    const files::File in = files::open(path, "rb");
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || std::fread(text.data(), 1, text.size(), in.get()) != text.size()) {
        error = SettingsError{.fault = SettingsFault::unreadable, .file = path};
        return false;
    }
    if (!parse_settings(text, settings, error)) {
        error.file = path;
        return false;
    }
    return true;
}

}  // namespace settings
