// The optional settings file Fiche28110.ini: the level name of the diagnostic log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

// Reads the key "level" (any letter case) of section [LOGLEVEL] from INI text. Returns
// false with a Dutch `error` when the text is not valid INI (a key before any section, a
// section or key given twice, a stray line) or has no such entry.
[[nodiscard]] bool parse_loglevel(std::string_view ini_text, std::string& level, std::string& error);

// Reads the file at `path` and parses it as above.
[[nodiscard]] bool read_loglevel(const std::filesystem::path& path, std::string& level, std::string& error);

}  // namespace settings
