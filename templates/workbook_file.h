// Opening a new workbook for writing at a path given the way the rest of the program gives
// paths, so that folder names with accents work on every platform.
#pragma once

#include <xlsxwriter.h>

#include <filesystem>
#include <string>

namespace templates {

inline lxw_workbook* new_workbook(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return workbook_new(std::string(name.begin(), name.end()).c_str());
}

// libxlsxwriter takes its texts as `char*` but only reads them.
inline char* lxw_text(const char* text) { return const_cast<char*>(text); }

}  // namespace templates
