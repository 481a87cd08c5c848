// Input workbooks for end-to-end tests, written with libxlsxwriter from a plain cell map.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace fixture {

struct Date {
    int year, month, day;
    int hour = 0, minute = 0;
};

// empty (no cell) | number | text | truth value | date cell
using Value = std::variant<std::monostate, double, std::string, bool, Date>;

// Cells by (row, column), both 1-based. A monostate value writes a styled empty cell.
using Sheet = std::map<std::pair<int, int>, Value>;

struct WorkbookSpec {
    Sheet general;
    Sheet fiches;
};

// The two-employee worked example of income `year` as a workbook: general data in column
// C, fiches in rows 4 and 5.
WorkbookSpec worked_example(int year = 2023);

void write_workbook(const std::filesystem::path& path, const WorkbookSpec& spec);

// The print template the package ships.
void write_print_template(const std::filesystem::path& path);

// The folder the example's expected declaration text lives in.
std::filesystem::path data_folder();

}  // namespace fixture
