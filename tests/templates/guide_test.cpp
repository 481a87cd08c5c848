// The guide's two field tables say what the templates and the tool say: the same cells and
// columns, the same labels, and the bounds of the templates' entry checks in the same words,
// a column that differs between income years with a line per year.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fields/catalogue.h"
#include "input/general_data.h"
#include "templates/input_fields.h"
#include "tests/support/zip_fixture.h"
#include "validation/strict_checks.h"

namespace {

// The rows of the table under the header line `header`, up to the first line that is not
// a table row (the header's own separator line left out).
std::vector<std::string> table_rows(const std::string& guide, const std::string& header) {
    std::istringstream lines(guide);
    std::vector<std::string> rows;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (!inside) {
            inside = line == header;
            continue;
        }
        if (line.rfind("|", 0) != 0) break;
        if (line.rfind("|---", 0) != 0) rows.push_back(line);
    }
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

const std::string guide_path = std::string(FICHE_SOURCE_DIR) + "/docs/handleiding.md";

// "2023", "2024 en 2025", "2023, 2024 en 2025"
std::string years_text(const std::vector<int>& years) {
    std::string text;
    for (std::size_t i = 0; i < years.size(); ++i)
        text += (i == 0 ? "" : i + 1 == years.size() ? " en " : ", ") + std::to_string(years[i]);
    return text;
}

// The general sheet's table has a line per cell that every year has alike, and for a cell
// that differs a line per group of years with the same words, the years in front of them.
// C3, whose template takes its own year only, says every year the tool takes.
TEST(Guide, GeneralSheetTableFollowsTheCatalogue) {
    struct Words {
        std::string label, guide;
        std::vector<int> years;
    };
    std::map<int, std::vector<Words>> by_row;
    for (const fields::IncomeYear& year : fields::income_years) {
        for (const templates::PreparedCell& cell : templates::general_cells(year)) {
            std::string guide = cell.guide;
            for (const fields::GeneralField& field : fields::schema_algemeen(year)) {
                if (&field.sheet != cell.sheet) continue;
                if (field.value.cell != &input::GeneralData::v0002_inkomstenjaar) continue;
                const templates::EntryRule every_year = templates::entry_rule(field.rules, field.elements, field.sheet.format);
                guide = field.sheet.guide;
                guide.replace(guide.find("{}"), 2, templates::bound_words(every_year, false));
            }
            std::vector<Words>& groups = by_row[cell.row];
            auto same = std::find_if(groups.begin(), groups.end(),
                                     [&](const Words& w) { return w.label == cell.sheet->label && w.guide == guide; });
            if (same == groups.end()) same = groups.insert(groups.end(), {cell.sheet->label, guide, {}});
            same->years.push_back(year.year);
        }
    }
    std::vector<std::string> expected;
    for (const auto& [row, groups] : by_row) {
        const bool alike = groups.size() == 1 && groups[0].years.size() == fields::income_years.size();
        for (const Words& words : groups)
            expected.push_back("| C" + std::to_string(row) + " | " + words.label + " | " +
                               (alike ? "" : years_text(words.years) + ": ") + words.guide + " |");
    }
    const auto rows = table_rows(fixture::read_file(guide_path), "| Cel | Gegeven | Wat erin hoort |");
    EXPECT_EQ(joined(rows), joined(expected)) << "the table of the general sheet in " << guide_path;
}

// The fiche sheet's table has a line per column that every year has alike, and for a column
// that differs a line per group of years with the same words, the years in front of them:
// "| O | 2024: leeg laten: … | nee, leeg |".
TEST(Guide, FicheSheetTableFollowsTheCatalogueOfEveryYear) {
    struct Words {
        std::string guide, required;
        std::vector<int> years;
    };
    std::map<char, std::vector<Words>> by_column;
    for (const fields::IncomeYear& year : fields::income_years) {
        const std::vector<templates::PreparedCell> columns = templates::fiche_columns(year);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::vector<Words>& groups = by_column[static_cast<char>('A' + i)];
            auto same = std::find_if(groups.begin(), groups.end(), [&](const Words& w) {
                return w.guide == columns[i].guide && w.required == columns[i].sheet->required;
            });
            if (same == groups.end())
                same = groups.insert(groups.end(), {columns[i].guide, columns[i].sheet->required, {}});
            same->years.push_back(year.year);
        }
    }
    std::vector<std::string> expected;
    for (const auto& [column, groups] : by_column) {
        const bool alike = groups.size() == 1 && groups[0].years.size() == fields::income_years.size();
        for (const Words& words : groups)
            expected.push_back("| " + std::string(1, column) + " | " + (alike ? "" : years_text(words.years) + ": ") +
                               words.guide + " | " + words.required + " |");
    }
    const auto rows = table_rows(fixture::read_file(guide_path), "| Kolom | Inhoud | Verplicht? |");
    EXPECT_EQ(joined(rows), joined(expected)) << "the table of the fiche sheet in " << guide_path;
}

// The guide's table of orange cells names exactly the cells the templates colour (C21 not in
// every year), and its picture of one lies beside it.
TEST(Guide, OrangeCellsTableNamesEveryWarningOfTheTemplate) {
    std::set<std::string> named;
    const std::string guide = fixture::read_file(guide_path);
    const std::regex cell(R"(\b(C[0-9]+|[A-Z])\b)");
    for (const std::string& row : table_rows(guide, "| Cel of kolom | Oranje als | Wat u doet |")) {
        const std::string first = row.substr(2, row.find(" |", 2) - 2);
        for (auto it = std::sregex_iterator(first.begin(), first.end(), cell); it != std::sregex_iterator(); ++it)
            named.insert(it->str());
    }
    std::set<std::string> expected;
    for (const fields::IncomeYear& year : fields::income_years) {
        for (const templates::PreparedCell& cell : templates::general_cells(year))
            if (!cell.warning.empty()) expected.insert("C" + std::to_string(cell.row));
        const std::vector<templates::PreparedCell> columns = templates::fiche_columns(year);
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (!columns[i].warning.empty()) expected.insert(std::string(1, static_cast<char>('A' + i)));
    }
    EXPECT_EQ(named, expected) << "the table of orange cells in " << guide_path;
    const std::string picture = "sjabloon-rijksregisternummer.png";
    EXPECT_NE(guide.find("](" + picture + ")"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(std::string(FICHE_SOURCE_DIR) + "/docs/" + picture));
}

// The strict run's own check digits: an example that fails them would be refused there.
bool check_digits_pass(const std::string& digits) {
    return digits.size() == 10 ? validation::enterprise_number_passes(digits)
                               : validation::national_number_passes(digits);
}

TEST(Examples, NationalAndEnterpriseNumbersInTheHintsAndTheGuidePassTheCheckDigits) {
    EXPECT_TRUE(check_digits_pass("0412345614"));
    EXPECT_FALSE(check_digits_pass("0412345678"));
    EXPECT_TRUE(check_digits_pass("85010112387"));
    EXPECT_FALSE(check_digits_pass("85010112345"));
    EXPECT_TRUE(check_digits_pass("00010112377"));  // born 1 January 2000: 97 - (2000101123 mod 97)

    std::vector<std::string> texts;
    for (const fields::IncomeYear& year : fields::income_years)
        for (const auto& cells : {templates::general_cells(year), templates::fiche_columns(year)})
            for (const templates::PreparedCell& cell : cells) texts.insert(texts.end(), {cell.hint, cell.guide});
    texts.push_back(fixture::read_file(guide_path));
    const std::regex number(R"((?:bv\. `?)([0-9]{10,11})\b)");
    std::size_t found = 0;
    for (const std::string& text : texts) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
            ++found;
            EXPECT_TRUE(check_digits_pass((*it)[1])) << (*it)[1] << " in: " << text.substr(0, 200);
        }
    }
    EXPECT_GE(found, 4u);  // C14 and C21 in the templates, A in the templates, C14 in the guide
}

}  // namespace
