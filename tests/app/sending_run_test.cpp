// A year of the JSON Lines sending through the whole run: what its schemas refuse is a line
// of the report naming the cell before anything is written, the cells the sending has no
// place for are ignored, and a converted workbook's sending is accepted line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "app/paths.h"
#include "fields/catalogue.h"
#include "output/writer.h"
#include "tests/app/run_folder.h"
#include "tests/support/case_name.h"
#include "tests/support/example_workbook.h"
#include "tests/support/line_end.h"
#include "tests/support/schema.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

// The first year whose declaration is a sending.
int sending_year() {
    for (const fields::IncomeYear& year : fields::income_years)
        if (year.format == fields::OutputFormat::json_lines) return year.year;
    return 0;
}

struct SendingCase {
    const char* name;
    fixture::Sheet general;  // set on top of the worked example of the year
    fixture::Sheet fiches;
    std::string line;  // the report's one line; empty: converts
};
void PrintTo(const SendingCase& c, std::ostream* os) { *os << c.name; }

const std::string fiche = "Blad Fische28110: cel:";
const std::string general = "Blad Algemeen: ";
const std::string national_number_form =
    "is geen rijksregisternummer dat de zending aanneemt: de maand (cijfers 3 en 4) moet 00 tot 12, 20 tot 32 "
    "of 40 tot 52 zijn, de dag (cijfers 5 en 6) 00 tot 31 en het controlegetal (de laatste twee cijfers) "
    "hoogstens 97";

// The worked example has its first employee (national number 85010112345) in row 4 and the
// second (foreign tax number TIN4477120, no national number) in row 5.
const SendingCase sending_cases[] = {
    {"national_number_month_13", {}, {{{4, 1}, std::string("85130112345")}},
     fiche + "(4,0) value: 85130112345 {'f2011_nationaalnr': ['" + national_number_form + "']}"},
    {"national_number_check_98", {}, {{{4, 1}, std::string("85010112398")}},
     fiche + "(4,0) value: 85010112398 {'f2011_nationaalnr': ['" + national_number_form + "']}"},
    {"national_number_from_outside_the_register", {}, {{{4, 1}, std::string("85410112345")}}, ""},
    {"foreign_tax_number_with_a_space", {}, {{{5, 11}, std::string("TIN 4477120")}},
     fiche + "(5,10) value: TIN 4477120 {'f10_2109_fiscaalidentificat': ['mag alleen letters en cijfers "
             "bevatten, zonder spaties, punten of streepjes']}"},
    {"negative_pay", {}, {{{4, 19}, -0.01}},
     fiche + "(4,18) value: -0.01 {'f10_2060_gewonebezoldiginge': ['mag niet negatief zijn']}"},
    {"amount_past_the_exact_euros", {}, {{{4, 22}, 1e13}},
     fiche + "(4,21) value: 10000000000000 {'f10_2076_voordelenaardbedrag': ['bedrag te groot']}"},
    {"largest_exact_amount", {}, {{{4, 22}, 9999999999999.99}}, ""},
    {"street_past_100_characters", {}, {{{4, 4}, std::string(101, 'a')}},
     fiche + "(4,3) value: " + std::string(101, 'a') + " {'f2015_adres': ['maximaal 100 tekens']}"},
    {"country_code_of_4_digits", {}, {{{5, 7}, 1110.0}},
     fiche + "(5,6) value: 1110 {'f2018_landwoonplaats': ['moet een landcode van hoogstens 3 cijfers zijn (150 of 0 "
             "voor België)']}"},
    {"telephone_without_area_code", {{{13, 3}, std::string("234 56 78")}}, {},
     general + "{'v0018_telefoonnummer': ['kan niet in de internationale vorm gezet worden: schrijf het "
               "nummer met zijn netnummer (bv. 03 234 56 78) of met het landnummer (bv. +32 3 234 56 78)']}"},
    {"telephone_in_international_form", {{{13, 3}, std::string("+32 470 12 34 56")}}, {}, ""},
    {"email_without_a_top_level_domain_of_letters", {{{20, 3}, std::string("lonen@lindeveld.b1")}}, {},
     general + R"({'v0023_emailadres': ['voldoet niet aan het patroon ^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$']})"},
    {"enterprise_number_beginning_with_2", {{{14, 3}, std::string("2412345678")}}, {},
     general + "{'v0024_nationaalnr': ['moet met 0, 1 of 9 beginnen']}"},
    {"cells_the_sending_has_no_place_for",
     {{{4, 3}, std::string("ANDERS")}, {{5, 3}, std::monostate{}}, {{21, 3}, std::string("geen nummer")}}, {}, ""},
};

class SendingRun : public RunFolder, public ::testing::WithParamInterface<SendingCase> {
protected:
    std::string report() const { return fixture::read_file(dir / "Fische28110_ERROR.txt"); }
};

TEST_P(SendingRun, RefusesWhatTheSchemasRefuseAndConvertsTheRest) {
    const SendingCase& c = GetParam();
    const int year = sending_year();
    ASSERT_NE(year, 0) << "no year of the catalogue takes the sending";
    fixture::WorkbookSpec spec = fixture::worked_example(year);
    for (const auto& [at, value] : c.general) spec.general[at] = value;
    for (const auto& [at, value] : c.fiches) spec.fiches[at] = value;
    fixture::write_workbook(input, spec);
    const int status = convert(input);
    const fs::path sending = app::declaration_path_of(input, output::writer_of(fields::income_year(year)));
    EXPECT_EQ(sending.extension(), ".jsonl");
    if (c.line.empty()) {
        ASSERT_EQ(status, app::exit_converted) << err.str() << report();
        fixture::expect_declaration_valid(sending, year);
        return;
    }
    EXPECT_EQ(status, app::exit_input_errors);
    EXPECT_EQ(report(), fixture::platform_lines(c.line + "\n"));
    EXPECT_FALSE(fs::exists(sending));
    EXPECT_FALSE(fs::exists(dir / "lonen_GEN_PRINT.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(IncomeYear, SendingRun, ::testing::ValuesIn(sending_cases), fixture::CaseName());

// Two rows of one employee would give two fiches under one key, the second replacing the
// first: one line, on the cell that names the employee, names both rows.
TEST_F(RunFolder, TwoRowsOfOneEmployeeAreRefusedWithOneLineNamingBoth) {
    const int year = sending_year();
    ASSERT_NE(year, 0);
    fixture::WorkbookSpec spec = fixture::worked_example(year);
    const fixture::Sheet worked = spec.fiches;
    for (const auto& [at, value] : worked) spec.fiches[{at.first + 2, at.second}] = value;  // rows 6 and 7
    fixture::write_workbook(input, spec);
    ASSERT_EQ(convert(input), app::exit_input_errors);
    const std::string tail =
        ": de zending neemt één fiche per werknemer en een tweede zou de eerste vervangen; voeg de twee rijen "
        "samen tot één']}\n";
    EXPECT_EQ(fixture::read_file(dir / "Fische28110_ERROR.txt"),
              fixture::platform_lines("Blad Fische28110: cel:(6,0) value: 85010112345 {'f2011_nationaalnr': "
                                      "['dezelfde werknemer als rij 4" + tail +
                                      "Blad Fische28110: cel:(7,10) value: TIN4477120 {'f10_2109_fiscaalidentificat': "
                                      "['dezelfde werknemer als rij 5" + tail));
}

}  // namespace
