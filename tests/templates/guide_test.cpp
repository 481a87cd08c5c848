// The guide's two field tables say what the template and the tool say: the same cells and
// columns, the same labels, and the bounds of the template's entry checks in the same words.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "templates/input_fields.h"
#include "tests/support/zip_fixture.h"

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

TEST(Guide, GeneralSheetTableFollowsTheCatalogue) {
    std::vector<std::string> expected;
    for (const templates::PreparedCell& cell : templates::general_cells())
        expected.push_back("| C" + std::to_string(cell.row) + " | " + cell.sheet->label + " | " + cell.guide + " |");
    const auto rows = table_rows(fixture::read_file(guide_path), "| Cel | Gegeven | Wat erin hoort |");
    EXPECT_EQ(joined(rows), joined(expected)) << "the table of the general sheet in " << guide_path;
}

TEST(Guide, FicheSheetTableFollowsTheCatalogue) {
    std::vector<std::string> expected;
    const std::vector<templates::PreparedCell> columns = templates::fiche_columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        expected.push_back("| " + std::string(1, static_cast<char>('A' + i)) + " | " + columns[i].guide + " | " +
                           columns[i].sheet->required + " |");
    const auto rows = table_rows(fixture::read_file(guide_path), "| Kolom | Inhoud | Verplicht? |");
    EXPECT_EQ(joined(rows), joined(expected)) << "the table of the fiche sheet in " << guide_path;
}

}  // namespace
