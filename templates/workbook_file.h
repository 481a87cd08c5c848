// Opening a new workbook for writing at a path given the way the rest of the program gives
// paths, so that folder names with accents work on every platform.
#pragma once

#include <xlsxwriter.h>

#include <filesystem>

#include "files/files.h"

namespace templates {

inline lxw_workbook* new_workbook(const std::filesystem::path& path) {
    return workbook_new(files::library_path(path).c_str());
}

// libxlsxwriter takes its texts as `char*` but only reads them.
inline char* lxw_text(const char* text) { return const_cast<char*>(text); }

}  // namespace templates
