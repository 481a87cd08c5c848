// The file names and paths of one run, all derived from the chosen input path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view settings_file_name = "Fiche28110.ini";
inline constexpr std::string_view log_file_name = "Fiche28110_log.txt";

// A path from UTF-8 text, and back ("/" between folders), the same on every platform.
std::filesystem::path utf8_path(std::string_view text);
std::string path_text(const std::filesystem::path& path);

// `filename` up to its last "/" (no trailing separator, except for a root such as "C:/"
// or "/"), and the name after it.
std::string input_folder(std::string_view filename);
std::string input_file_name(std::string_view filename);

// The extension of the name: from its last dot on; "" when the name has no dot, or only
// leading dots.
std::string extension_of(std::string_view filename);

// `filename` without its extension, followed by `suffix`.
std::string replace_extension(std::string_view filename, std::string_view suffix);

// The folder joined with "/" and a file name.
std::string in_folder(std::string_view folder, std::string_view name);

// Every path of a run, from the chosen input path ("/" between folders).
struct Paths {
    std::string folder;
    std::string file_name;
    std::string print_template;  // output::print_template_name in the folder
    std::string report;          // validation::report_file_name in the folder
    std::string xml;             // the input with .xml for its extension
    std::string print_workbook;  // the input with output::print_workbook_suffix
};

Paths paths_of(std::string_view filename);

}  // namespace app
