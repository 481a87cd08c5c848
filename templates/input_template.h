// The input workbooks the clerk starts from, one per income year,
// Fiche28110_template_YEAR.xlsx: the general sheet
// with a label and a hint beside every cell the tool reads, and the fiche sheet with three
// header rows and formats and entry checks on its data rows.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "fields/catalogue.h"

namespace templates {

// "Fiche28110_template_2024.xlsx"
std::string input_template_name(const fields::IncomeYear& year);

// The fiche sheet's entry checks run from input::first_data_row to the sheet's last row. A
// check that ends above it makes LibreOffice Calc write a styled empty cell into every row
// the check covers when it saves, and every such row would be a fiche to the tool.
inline constexpr int last_formatted_row = 1048576;

struct Date {
    int year, month, day;
};

// What a clerk types into a cell.
using Typed = std::variant<double, std::string, Date>;

// Values to enter into the template, the way a clerk would.
struct FillIn {
    std::map<int, Typed> general;                 // by sheet row of column C
    std::map<std::pair<int, int>, Typed> fiches;  // by (sheet row, column index 0 = A .. 25 = Z)
};

// Writes the template to `path`. With `example`, its values are entered into the cells
// under the cells' own formats: a number typed into a text cell stays text, as it does in
// a spreadsheet program. False when the file cannot be written.
bool write_input_template(const std::filesystem::path& path, const fields::IncomeYear& year,
                          const FillIn* example = nullptr);

}  // namespace templates
