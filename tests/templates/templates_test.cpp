// The shipped templates: the empty input template of each income year lines up with what
// the tool reads for that year and holds no fiche row; filled in the way a clerk would, it
// converts to that year's worked example; the print template takes the print lines below
// its header.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/paths.h"
#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/writer.h"
#include "templates/input_fields.h"
#include "templates/input_template.h"
#include "templates/print_template.h"
#include "tests/support/example_workbook.h"
#include "tests/support/recording_seams.h"
#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/line_end.h"
#include "tests/support/schema.h"
#include "tests/support/worked_example.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/workbook.h"

namespace fs = std::filesystem;

namespace {

struct Sheet {
    std::vector<xlsx::Row> rows;
    const xlsx::CellValue* at(std::uint32_t row, std::uint32_t column) const {
        for (const auto& r : rows)
            if (r.number == row)
                for (const auto& c : r.cells)
                    if (c.column == column) return &c.value;
        return nullptr;
    }
    std::uint32_t last_row() const { return rows.empty() ? 0 : rows.back().number; }
};

Sheet read_sheet(const fs::path& path, std::size_t index, std::size_t* sheet_count = nullptr) {
    Sheet sheet;
    const fixture::SheetEnd end = fixture::stream_rows(path, index, [&](const xlsx::Row& row) { sheet.rows.push_back(row); });
    EXPECT_EQ(end.error, xlsx::Error{});
    if (sheet_count) *sheet_count = end.sheet_count;
    return sheet;
}

std::string text_at(const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
    const auto* value = sheet.at(row, column);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : "<geen tekst>";
}

std::vector<int> every_income_year() {
    std::vector<int> years;
    for (const fields::IncomeYear& year : fields::income_years) years.push_back(year.year);
    return years;
}

std::string year_name(const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); }

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_cwd = fs::current_path();
    }
    void TearDown() override { fs::current_path(previous_cwd); }
    const fixture::TempFolder temp{"templates"};
    const fs::path dir = temp.path();
    fs::path previous_cwd;
};

// The same, for the template of one income year.
class YearTemplate : public TemplatesTest, public ::testing::WithParamInterface<int> {
protected:
    const fields::IncomeYear& year = fields::income_year(GetParam());
};
INSTANTIATE_TEST_SUITE_P(IncomeYears, YearTemplate, ::testing::ValuesIn(every_income_year()), year_name);

TEST_P(YearTemplate, EmptyInputTemplateLabelsTheCellsTheToolReadsAndHoldsNoFiche) {
    const fs::path path = dir / templates::input_template_name(year);
    EXPECT_EQ(path.filename(), "Fiche28110_template_" + std::to_string(year.year) + ".xlsx");
    ASSERT_TRUE(templates::write_input_template(path, year));

    // General sheet: a label in B and an empty cell to fill in C on exactly the rows read.
    const Sheet general = read_sheet(path, 0);
    std::set<std::uint32_t> read_rows, labelled_rows, c_rows;
    for (const auto& cell : input::general_cells) read_rows.insert(static_cast<std::uint32_t>(cell.row));
    for (const auto& row : general.rows) {
        for (const auto& cell : row.cells) {
            if (cell.column == 2 && row.number >= 3) labelled_rows.insert(row.number);
            if (cell.column == 3) {
                c_rows.insert(row.number);
                EXPECT_TRUE(std::holds_alternative<std::monostate>(cell.value)) << "C" << row.number;
            }
        }
    }
    EXPECT_EQ(labelled_rows, read_rows);
    EXPECT_EQ(c_rows, read_rows);
    // C3 takes this year only, and its hint says which.
    const std::string year_text = std::to_string(year.year);
    EXPECT_NE(text_at(general, 3, 4).find(year_text), std::string::npos) << text_at(general, 3, 4);
    const std::string general_xml = fixture::read_zip_entry(path, "xl/worksheets/sheet1.xml");
    const std::regex c3_check(R"re(<dataValidation [^>]*sqref="C3"[^>]*>[\s\S]*?</dataValidation>)re");
    std::smatch check;
    ASSERT_TRUE(std::regex_search(general_xml, check, c3_check)) << general_xml;
    EXPECT_NE(check.str().find("<formula1>" + year_text + "</formula1>"), std::string::npos) << check.str();
    EXPECT_NE(check.str().find("<formula2>" + year_text + "</formula2>"), std::string::npos) << check.str();

    // Fiche sheet: the identifiers of row 2 in the order the tool reads the year's columns,
    // no column beyond them, and nothing below the three header rows.
    xlsx::Error error;
    auto workbook = xlsx::Workbook::open(path, error);
    ASSERT_TRUE(workbook) << error;
    const Sheet fiches = read_sheet(path, 1);
    ASSERT_EQ(fiches.rows.size(), 3u);
    EXPECT_EQ(fiches.rows[1].cells.size(), year.schema_28110.size());
    for (std::size_t i = 0; i < year.schema_28110.size(); ++i)
        EXPECT_EQ(text_at(fiches, 2, static_cast<std::uint32_t>(i + 1)), year.schema_28110[i].field_id)
            << "column " << i;
    EXPECT_EQ(fiches.last_row(), 3u);
    input::ReadError rows_error;
    auto rows = input::FicheRows::open(*workbook, year.schema_28110.size(), rows_error);
    ASSERT_TRUE(rows) << rows_error;
    input::FicheRow row;
    EXPECT_FALSE(rows->next(row)) << "row " << row.rijnr;
    EXPECT_EQ(rows->error(), input::ReadError{});
}

TEST_P(YearTemplate, FilledTemplateConvertsWithTheShippedPrintTemplate) {
    const fs::path input = dir / "lonen.xlsx";
    const templates::FillIn example = examples::worked_fill_in(year.year);
    ASSERT_TRUE(templates::write_input_template(input, year, &example));
    ASSERT_TRUE(templates::write_print_template(dir / output::print_template_name));

    // The national number typed into the text column stays text, leading zeros and all.
    const Sheet typed = read_sheet(input, 1);
    ASSERT_NE(typed.at(4, 1), nullptr);
    EXPECT_EQ(*typed.at(4, 1), xlsx::CellValue(std::string("85010112345")));

    fixture::RecordingSeams recorded;
    const std::vector<fs::path> args{input};
    std::ostringstream out, err;
    ASSERT_EQ(app::convert_command(args, recorded.seams(), app::SpeedPaths{}, out, err), app::exit_converted)
        << err.str() << fixture::read_file(dir / "Fische28110_ERROR.txt");

    // Every value typed comes back as the year's worked example, built from the example's
    // values as the run builds them (for 2023 that is the fixed text, as
    // Declaration.WorkedExampleGivesTheWholeText holds).
    const fs::path declaration = app::declaration_path_of(input, output::writer_of(year));
    EXPECT_EQ(fixture::read_file(declaration),
              fixture::declaration_file_of(examples::worked_general(year.year), examples::worked_rows(year.year)));
    fixture::expect_declaration_valid(declaration, year.year);

    // The print lines follow the header row, one per fiche, as long as the year's line (the
    // bicycle's benefit, Z, in the 35th column from 2024); the explanation sheet stays.
    std::size_t sheets = 0;
    const Sheet lines = read_sheet(dir / "lonen_GEN_PRINT.xlsx", 0, &sheets);
    EXPECT_EQ(sheets, 2u);
    ASSERT_EQ(lines.rows.size(), 3u);
    EXPECT_EQ(text_at(lines, 1, 1), templates::print_fields[0].name);
    EXPECT_EQ(text_at(lines, 1, 35), templates::print_fields[34].name);
    for (std::size_t line : {1u, 2u})
        EXPECT_LE(lines.rows[line].cells.back().column, output::lijn_length(year)) << "print line " << line;
    if (output::lijn_length(year) == output::lijn_slots) {  // the example's benefit on its second row
        ASSERT_NE(lines.at(3, 35), nullptr);
        EXPECT_EQ(*lines.at(3, 35), xlsx::CellValue(75.5));
    }
    EXPECT_EQ(text_at(lines, 2, 1), "Bakkerijgroep Lindeveld & Beukenhof Vzw");
    EXPECT_EQ(text_at(lines, 2, 8), "85010112345");
    for (std::uint32_t row : {2u, 3u}) {
        ASSERT_NE(lines.at(row, 7), nullptr);
        EXPECT_EQ(*lines.at(row, 7), xlsx::CellValue(std::int64_t{row - 1})) << "volgnummer in row " << row;
    }
}

// Characters as Excel counts them in an entry check's texts (UTF-8 continuation bytes not).
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// The input messages fit Excel's entry checks, which refuse a longer one (and Calc keeps a
// longer one only until Excel opens the file); the warnings' lines are part of them, and
// their formulas fit Excel's conditional formatting.
// A choice list in words: commas, and "of" before the last choice, however many there are.
TEST(InputMessages, ChoicesReadAsAList) {
    const auto words = [](const char* list) {
        return templates::bound_words({templates::Entry::list, 0, 0, list}, false);
    };
    EXPECT_EQ(words("BELCOTAX"), "BELCOTAX");
    EXPECT_EQ(words("0,1"), "0 of 1");
    EXPECT_EQ(words("2023,2024,2025"), "2023, 2024 of 2025");
    EXPECT_EQ(words("A,B,C,D"), "A, B, C of D");
}

TEST(InputMessages, FitExcelsEntryCheckLimits) {
    for (const fields::IncomeYear& year : fields::income_years) {
        SCOPED_TRACE(year.year);
        std::size_t warned = 0;
        for (const auto& cells : {templates::general_cells(year), templates::fiche_columns(year)}) {
            for (const templates::PreparedCell& cell : cells) {
                EXPECT_LE(characters(cell.sheet->label), templates::max_title_length) << cell.sheet->label;
                EXPECT_LE(characters(cell.message), templates::max_message_length) << cell.message;
                if (cell.warning.empty()) continue;
                ++warned;
                EXPECT_EQ(cell.message, cell.hint + "\n" + cell.sheet->warning.meaning);
                EXPECT_LE(cell.warning.size(), templates::max_warning_formula_length) << cell.warning;
            }
        }
        // C14, C21 (which the sending does not take); A, H, L, M
        EXPECT_EQ(warned, year.format == fields::OutputFormat::belcotax_xml ? 6u : 5u);
    }
}

// Each warning's formula goes into the template over its cell or its column's data rows,
// its references written out for that range: a general cell's fixed, a fiche column's with
// the row left relative from the first data row, so that each row reads its own cells.
TEST_P(YearTemplate, WarningsColourTheirCellsWithTheCataloguesFormulas) {
    const fs::path path = dir / templates::input_template_name(year);
    ASSERT_TRUE(templates::write_input_template(path, year));
    const std::regex rule(R"re(<conditionalFormatting sqref="([^"]+)"><cfRule type="expression" dxfId="0" priority="\d+"><formula>([^<]*)</formula></cfRule></conditionalFormatting>)re");
    const std::regex reference(R"(\$?[A-Z]{1,3}\$?[0-9]+)");
    std::map<std::string, std::string> expected;  // by sheet and range
    const std::string first = std::to_string(input::first_data_row);
    for (const templates::PreparedCell& cell : templates::general_cells(year)) {
        if (cell.warning.empty()) continue;
        const std::string own = "$C$" + std::to_string(cell.row);
        expected["1 C" + std::to_string(cell.row)] = cell.warning;
        for (auto it = std::sregex_iterator(cell.warning.begin(), cell.warning.end(), reference); it != std::sregex_iterator(); ++it)
            EXPECT_EQ(it->str(), own) << cell.warning;
    }
    const std::vector<templates::PreparedCell> columns = templates::fiche_columns(year);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].warning.empty()) continue;
        const std::string column(1, static_cast<char>('A' + i));
        expected["2 " + column + first + ":" + column + std::to_string(templates::last_formatted_row)] = columns[i].warning;
        const std::regex fiche_reference("\\$[A-Z]" + first);
        for (auto it = std::sregex_iterator(columns[i].warning.begin(), columns[i].warning.end(), reference); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(std::regex_match(it->str(), fiche_reference)) << it->str() << " in " << columns[i].warning;
    }
    std::map<std::string, std::string> written;
    for (const int sheet : {1, 2}) {
        const std::string xml = fixture::read_zip_entry(path, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), rule); it != std::sregex_iterator(); ++it)
            written[std::to_string(sheet) + " " + (*it)[1].str()] = (*it)[2];
    }
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [range, formula] : expected) EXPECT_EQ(written[range], xml_escaped(formula)) << "sheet " << range;
}

TEST_F(TemplatesTest, PrintTemplateNamesEverySlotOnceWithoutBlanks) {
    const fs::path path = dir / output::print_template_name;
    ASSERT_TRUE(templates::write_print_template(path));

    const Sheet header = read_sheet(path, 0);
    ASSERT_EQ(header.rows.size(), 1u);
    ASSERT_EQ(header.rows[0].cells.size(), output::lijn_slots);
    std::set<std::string> names;
    for (std::uint32_t col = 1; col <= output::lijn_slots; ++col) {
        const std::string name = text_at(header, 1, col);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_of(" \t"), std::string::npos) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), output::lijn_slots);
    EXPECT_EQ(text_at(header, 1, 35), "voordeel_fiets");

    // The explanation sheet names the same fields, slot by slot, with their column.
    const Sheet help = read_sheet(path, 1);
    for (std::uint32_t slot = 0; slot < output::lijn_slots; ++slot) {
        EXPECT_EQ(text_at(help, slot + 2, 3), text_at(header, 1, slot + 1)) << "slot " << slot;
        EXPECT_NE(text_at(help, slot + 2, 4), "<geen tekst>") << "slot " << slot;
    }
    EXPECT_EQ(text_at(help, 2, 2), "A");
    EXPECT_EQ(text_at(help, 27, 2), "Z");
    EXPECT_EQ(text_at(help, 35, 2), "AH");
    EXPECT_EQ(text_at(help, 36, 2), "AI");
}

}  // namespace
