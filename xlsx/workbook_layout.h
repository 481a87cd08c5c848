// Where a package keeps its workbook part and its worksheets, found only through the
// relationships (never by part or sheet name). Shared by the reader and the row appender.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "xlsx/package.h"
#include "xlsx/relationships.h"

namespace xlsx {

struct WorkbookLayout {
    std::string workbook_part;
    bool date1904 = false;
    std::vector<std::string> sheet_parts;      // worksheets in <sheets> order, as stored
    std::vector<Relationship> relationships;   // the workbook part's own
};

// Reads the layout of the package opened from `path` (named in errors). False with
// `error` when the package holds no workbook or its parts contradict each other.
[[nodiscard]] bool read_workbook_layout(const Package& package, const std::filesystem::path& path,
                                        WorkbookLayout& layout, Error& error);

}  // namespace xlsx
