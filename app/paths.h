// The file names and paths of one run, all derived from the chosen input path.
#pragma once

#include <filesystem>
#include <string_view>

#include "output/writer.h"

namespace app {

inline constexpr std::string_view settings_file_name = "Fiche28110.ini";
inline constexpr std::string_view log_file_name = "Fiche28110_log.txt";

// The extension of the input's name: from its last dot on; empty when the name has no dot,
// or only leading dots (".xlsx" and "..xlsx" have none).
std::filesystem::path extension_of(const std::filesystem::path& input);

// Every path of a run, from the chosen input path. The files beside the input are written
// with the input's own separators, so that a chosen path with "/" between folders gives
// paths that show "/" on Windows too.
struct Paths {
    std::filesystem::path folder;          // the input's folder ("C:/" for a drive root, "." for a bare name)
    std::filesystem::path file_name;       // the input's name, extension included
    std::filesystem::path settings;        // settings_file_name beside the input
    std::filesystem::path log;             // log_file_name beside the input
    std::filesystem::path print_template;  // output::print_template_name beside the input
    std::filesystem::path report;          // validation::report_file_name beside the input
    std::filesystem::path print_workbook;  // the input with output::print_workbook_suffix
};

Paths paths_of(const std::filesystem::path& input);

// The declaration: the input with the suffix of the year's writer in place of its extension.
std::filesystem::path declaration_path_of(const std::filesystem::path& input, const output::Writer& writer);

}  // namespace app
