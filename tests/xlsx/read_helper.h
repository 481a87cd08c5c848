// Test packages for the workbook reader: write raw parts to a temporary .xlsx, open it
// and read sheets back as plain rows.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/workbook.h"

namespace xlsx {
// Readable date-times in failure messages.
void PrintTo(const DateTime& value, std::ostream* out);
}  // namespace xlsx

namespace xlsx_test {

using fixture::TempFolder;

// Replaces the content of part `name` (which must exist).
void set_part(fixture::Entries& entries, const std::string& name, const std::string& content);
// Replaces every `from` by `to` in part `name` (which must hold it).
void edit_part(fixture::Entries& entries, const std::string& name, std::string_view from, std::string_view to);
const std::string& part(const fixture::Entries& entries, const std::string& name);

struct SheetRead {
    bool opened = false;
    xlsx::Error error;  // of opening, streaming or reading
    std::vector<xlsx::Row> rows;
};

// Writes `entries` as a package, opens it and reads all rows of sheet `index`.
SheetRead read_sheet(const fixture::Entries& entries, std::size_t index = 0);

// The error of opening the package made of `entries` (none when it opened).
xlsx::Error open_error(const fixture::Entries& entries);

// A shared-string part holding these <si> items (inner XML each).
std::string shared_strings_part(const std::vector<std::string>& items);

// A styles part with these custom formats (id, code) and these cellXfs number formats.
std::string styles_part(const std::vector<std::pair<int, std::string>>& custom_formats,
                        const std::vector<int>& cell_formats);

}  // namespace xlsx_test
