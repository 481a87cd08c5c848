// What an opened workbook keeps for its sheet streams: the package, the worksheet parts
// in workbook order, the shared strings, which cell formats are dates, the date system,
// and the options it was opened with.
#pragma once

#include <string>
#include <vector>

#include "xlsx/package.h"
#include "xlsx/shared_strings.h"
#include "xlsx/workbook.h"

namespace xlsx {

struct WorkbookData {
    explicit WorkbookData(Package opened) : package(std::move(opened)) {}

    Package package;
    std::vector<std::string> sheet_parts;
    SharedStrings shared_strings;
    std::vector<bool> date_styles;  // per cellXfs entry: its number format is a date/time
    bool date1904 = false;
    ReadOptions options;
};

}  // namespace xlsx
