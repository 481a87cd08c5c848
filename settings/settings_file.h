// The optional settings file Fiche28110.ini: the level name of the diagnostic log, and
// whether the run is strict.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

// Why a settings file is refused.
enum class SettingsFault {
    none,
    unreadable,
    too_large,
    incomplete_section,  // `text`: the line
    section_twice,       // `section`
    stray_line,          // `text`: the line
    key_before_section,  // `text`: the key
    key_twice,           // `text`: the key, in `section`
    no_section,
    no_key,
    strict_value,  // `text`: the value of strikt, which is neither ja nor nee
};

struct SettingsError {
    SettingsFault fault = SettingsFault::none;
    std::size_t line = 0;          // 1-based; 0 for the file as a whole
    std::string text{};            // as the file writes it
    std::string section{};
    std::filesystem::path file{};  // the file read, when it was read from disk

    explicit operator bool() const { return fault != SettingsFault::none; }
    bool operator==(const SettingsError&) const = default;
};

// The Dutch sentence shown for a refused file: "Fiche28110.ini: regel 3: ...".
std::string to_dutch(const SettingsError& error);

// What a settings file says.
struct Settings {
    std::string level;    // [LOGLEVEL] level, as written
    bool strict = false;  // [CONTROLE] strikt = ja: the administration's blocking checks too
    bool operator==(const Settings&) const = default;
};

// Reads the key "level" (any letter case) of section [LOGLEVEL] from INI text, which it
// must have, and the key "strikt" of section [CONTROLE], which it may have: "ja" or "nee"
// (any letter case). Returns false with `error` when the text is not valid INI (a key
// before any section, a section or key given twice, a stray line), has no level, or says
// something else for strikt.
[[nodiscard]] bool parse_settings(std::string_view ini_text, Settings& settings, SettingsError& error);

// Reads the file at `path` and parses it as above.
[[nodiscard]] bool read_settings(const std::filesystem::path& path, Settings& settings, SettingsError& error);

}  // namespace settings
