#include "app/paths.h"

#include "files/files.h"

namespace app {

std::filesystem::path utf8_path(std::string_view text) { return files::from_text(text); }

std::string path_text(const std::filesystem::path& path) { return files::generic_text(path); }

namespace {

std::size_t last_separator(std::string_view filename) {
    return filename.find_last_of("/\\");
}

}  // namespace

std::string input_folder(std::string_view filename) {
    const std::size_t at = last_separator(filename);
    if (at == std::string_view::npos) return ".";
    std::string folder(filename.substr(0, at));
    // Keep the separator of a root: "/" and "C:/".
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder.push_back('/');
    return folder;
}

std::string input_file_name(std::string_view filename) {
    const std::size_t at = last_separator(filename);
    return std::string(at == std::string_view::npos ? filename : filename.substr(at + 1));
}

std::string extension_of(std::string_view filename) {
    const std::string name = input_file_name(filename);
    const std::size_t first = name.find_first_not_of('.');
    const std::size_t dot = name.rfind('.');
    if (first == std::string::npos || dot == std::string::npos || dot < first) return {};
    return name.substr(dot);
}

std::string replace_extension(std::string_view filename, std::string_view suffix) {
    const std::string ext = extension_of(filename);
    std::string out(filename.substr(0, filename.size() - ext.size()));
    out.append(suffix);
    return out;
}

std::string in_folder(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (out.empty() || (out.back() != '/' && out.back() != '\\')) out.push_back('/');
    out.append(name);
    return out;
}

}  // namespace app
