// End to end for every income year: the year in C3 decides the elements written, the
// totals, the refusals and the print line's slots; each year's declaration validates
// against that year's schema with its length facets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/paths.h"
#include "output/writer.h"
#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "tests/app/run_folder.h"
#include "tests/support/case_name.h"
#include "tests/support/example_workbook.h"
#include "tests/support/income_years.h"
#include "tests/support/line_end.h"
#include "tests/support/schema.h"
#include "tests/support/worked_example.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/workbook.h"

namespace fs = std::filesystem;

namespace {

class IncomeYearRun : public RunFolder {
protected:
    int convert(const fixture::WorkbookSpec& spec) {
        fixture::write_workbook(input, spec);
        return RunFolder::convert(input);
    }
    std::string report() const { return fixture::read_file(dir / "Fische28110_ERROR.txt"); }

    // The number of values on each print line (rows 2 and on of the print workbook).
    std::vector<std::uint32_t> print_line_widths() const {
        std::vector<std::uint32_t> widths;
        xlsx::Error error;
        auto workbook = xlsx::Workbook::open(dir / "lonen_GEN_PRINT.xlsx", error);
        EXPECT_TRUE(workbook.has_value()) << "the print workbook cannot be opened";
        if (!workbook) return widths;
        auto sheet = workbook->stream_sheet(0, error);
        EXPECT_TRUE(sheet.has_value()) << "the print workbook's sheet cannot be read";
        if (!sheet) return widths;
        for (xlsx::Row row; sheet->next(row);)
            if (row.number > 1) widths.push_back(row.cells.empty() ? 0 : row.cells.back().column);
        return widths;
    }

};

// The worked example of each year: the declaration the year's elements and totals make (for
// a year of XML) or its sending, accepted by the year's schemas, and print lines of 34 slots
// (35 for a year with Z).
TEST_F(IncomeYearRun, WorkedExampleOfEachYearConvertsToItsYearsDeclaration) {
    for (const fields::IncomeYear& year : fields::income_years) {
        SCOPED_TRACE(year.year);
        fs::remove(dir / "lonen.xml");
        ASSERT_EQ(convert(fixture::worked_example(year.year)), app::exit_converted) << err.str() << report();
        const fs::path declaration = app::declaration_path_of(input, output::writer_of(year));
        const std::string xml = fixture::read_file(declaration);
        EXPECT_EQ(xml, fixture::declaration_file_of(examples::worked_general(year.year), examples::worked_rows(year.year)));
        fixture::expect_declaration_valid(declaration, year.year);
        // The last value of each line: the transport total (slot 34), or in a year with Z the
        // bicycle's benefit (slot 35) where the row has one, as the second has.
        const bool with_z = fixture::has_column(year.year, input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec);
        EXPECT_EQ(print_line_widths(), (std::vector<std::uint32_t>{34, with_z ? 35u : 34u}));
        if (year.format != fields::OutputFormat::belcotax_xml) {
            EXPECT_FALSE(fs::exists(dir / "lonen.xml")) << "a sending, and no XML beside it";
            continue;
        }
        const auto holds = [&xml](const std::string& text) { return xml.find(text) != std::string::npos; };
        const auto writes = [&year](const char* element) { return fixture::writes_element(year.year, element); };
        EXPECT_TRUE(holds("<v0002_inkomstenjaar>" + std::to_string(year.year) + "</"));
        // The bicycle's and the kilometres' values go to the elements the year's columns feed.
        EXPECT_EQ(holds("f10_2071_totalevergoeding"), writes("f10_2071_totalevergoeding"));
        EXPECT_EQ(holds("<f10_2058_km>13</f10_2058_km>"), writes("f10_2058_km"));
        EXPECT_EQ(holds("<f10_2226_kmzone2207>13</f10_2226_kmzone2207>"), writes("f10_2226_kmzone2207"));
        EXPECT_EQ(holds("<f10_2207_travelbicycleorspeedpedelec>23125</"),
                  writes("f10_2207_travelbicycleorspeedpedelec"));
        EXPECT_EQ(holds("<f10_2208_benefitprovisionbicycleorspeedpedelec>7550</"), with_z);
        // The first row: the control total stays, the transport total takes the bicycle's
        // allowance (P) in where the year counts it there.
        EXPECT_TRUE(holds("<f10_2059_totaalcontrole>7302245</f10_2059_totaalcontrole>"));
        const bool allowance_in_transport =
            std::ranges::find(year.totals.f10_2077_totaal, input::pos_f10_2071_totalevergoeding) !=
            year.totals.f10_2077_totaal.end();
        EXPECT_TRUE(holds(allowance_in_transport ? "<f10_2077_totaal>38125</" : "<f10_2077_totaal>15000</"));
    }
}

// The worked example of 2023 is what it always was, byte for byte.
TEST_F(IncomeYearRun, Income2023StaysAsItWas) {
    ASSERT_EQ(convert(fixture::worked_example(2023)), app::exit_converted) << err.str();
    EXPECT_EQ(fixture::read_file(dir / "lonen.xml"), fixture::platform_lines(fixture::worked_example_xml()));
}

// Cells of the bicycle's columns through the whole run, by year: the line each gives, or
// none when the workbook converts.
struct BicycleRun {
    const char* name;
    int year;
    fixture::Sheet cells;  // set on top of the worked example of the year
    std::string line;      // the report's one line; empty: converts
};
void PrintTo(const BicycleRun& c, std::ostream* os) { *os << c.name; }

const std::string km_2024 =
    "Blad Fische28110: cel:(4,14) value: 12.5 "
    "{'f10_2058_km': ['kilometers bestaan niet voor inkomstenjaar 2024: laat deze cel leeg']}";

const BicycleRun bicycle_runs[] = {
    {"km_in_2024", 2024, {{{4, 15}, 12.5}}, km_2024},
    {"allowance_without_km_in_2024", 2024, {{{5, 16}, 10.0}}, ""},
    {"km_without_allowance_in_2025", 2025, {{{4, 16}, std::monostate{}}},
     "Blad Fische28110: cel f10_2226_kmzone2207: (4,14) cel f10_2207_travelbicycleorspeedpedelec: (4,15) "
     "Fietsvergoeding km: 12.5 and Fietsvergoeding bedrag None steeds samen invullen"},
    {"benefit_as_text_in_2025", 2025, {{{4, 26}, std::string("veel")}},
     "Blad Fische28110: cel:(4,25) value: veel "
     "{'f10_2208_benefitprovisionbicycleorspeedpedelec': ['moet een getal zijn']}"},
    // Column Z is not read for 2023: a text there changes nothing.
    {"benefit_ignored_in_2023", 2023, {{{4, 26}, std::string("veel")}}, ""},
};

class BicycleColumnsRun : public IncomeYearRun, public ::testing::WithParamInterface<BicycleRun> {};

TEST_P(BicycleColumnsRun, GiveTheirLineOrConvert) {
    const BicycleRun& c = GetParam();
    fixture::WorkbookSpec spec = fixture::worked_example(c.year);
    for (const auto& [at, value] : c.cells) {
        if (std::holds_alternative<std::monostate>(value)) spec.fiches.erase(at);
        else spec.fiches[at] = value;
    }
    const int status = convert(spec);
    if (c.line.empty()) {
        EXPECT_EQ(status, app::exit_converted) << report();
        fixture::expect_schema_valid(dir / "lonen.xml", c.year);
        // A year without Z does not read it: the year's worked example comes out as it is.
        if (!fixture::has_column(c.year, input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec)) {
            EXPECT_EQ(fixture::read_file(dir / "lonen.xml"),
                      fixture::platform_lines(fixture::declaration_of(examples::worked_general(c.year),
                                                                      examples::worked_rows(c.year))));
            EXPECT_EQ(print_line_widths(), (std::vector<std::uint32_t>{34, 34}));
        }
        return;
    }
    EXPECT_EQ(status, app::exit_input_errors);
    EXPECT_EQ(report(), fixture::platform_lines(c.line + "\n"));
    EXPECT_FALSE(fs::exists(dir / "lonen.xml"));
    EXPECT_FALSE(fs::exists(dir / "lonen_GEN_PRINT.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(ByYear, BicycleColumnsRun, ::testing::ValuesIn(bicycle_runs), fixture::CaseName());

}  // namespace
