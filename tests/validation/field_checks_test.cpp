// The lines of the field checks, their debug lines, and the general fields in table order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/general_data.h"
#include "output/writer.h"
#include "report_fixture.h"
#include "settings/debug_log.h"
#include "validation/field_checks.h"
#include "validation/sheet_checks.h"

namespace {

// The oldest year's rule on characters, which every text here is held to.
const fields::CharacterRule carries = output::writer_of(fields::income_years.front()).first_uncarried;

using input::CellValue;
using validation::Coordinate;
using validation::Validate_28110;
using validation::Validate_Algemeen;

const fields::IncomeYear& y2023 = fields::income_year(2023);

TEST_F(ReportTest, FieldLinesHaveTheirFixedForm) {
    Validate_28110(report, y2023, Coordinate{5, 1}, "f2013_naam", CellValue{}, carries);
    Validate_28110(report, y2023, Coordinate{6, 0}, "f2011_nationaalnr", std::string("85.01.01-123.45"), carries);
    Validate_Algemeen(report, y2023, "v0023_emailadres", std::string("jan@voorbeeld"), carries);
    Validate_Algemeen(report, y2023, "v0002_inkomstenjaar", 2022.0, carries);
    EXPECT_EQ(lines(), (std::vector<std::string>{
        "Blad Fische28110: cel:(5,1) value: None {'f2013_naam': ['verplicht veld']}",
        "Blad Fische28110: cel:(6,0) value: 85.01.01-123.45 {'f2011_nationaalnr': "
        "['maximaal 11 tekens', 'voldoet niet aan het patroon ^[0-9]*']}",
        R"(Blad Algemeen: {'v0023_emailadres': ['voldoet niet aan het patroon )"
        R"(^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]+$']})",
        "Blad Algemeen: {'v0002_inkomstenjaar': ['waarde niet toegestaan (mogelijk: 2023, 2024, 2025, 2026)']}",
    }));
    EXPECT_TRUE(validation::found_errors(report));
}

TEST_F(ReportTest, PassingFieldsWriteNothing) {
    Validate_28110(report, y2023, Coordinate{4, 1}, "f2013_naam", std::string("Peeters"), carries);
    Validate_28110(report, y2023, Coordinate{4, 18}, "f10_2060_gewonebezoldiginge", 30000.5, carries);
    Validate_Algemeen(report, y2023, "v0022_taalcode", std::string("1"), carries);
    EXPECT_FALSE(validation::found_errors(report));
    EXPECT_FALSE(std::filesystem::exists(report.path));
}

TEST_F(ReportTest, ValueWithLineBreakIsWrittenUnchanged) {
    Validate_28110(report, y2023, Coordinate{4, 20}, "f10_2099_aard", std::string("A\nb"), carries);
    EXPECT_EQ(lines(), (std::vector<std::string>{
        "Blad Fische28110: cel:(4,20) value: A",
        "b {'f10_2099_aard': ['voldoet niet aan het patroon ^[ABCDEFGHIJKZ]*']}"}));
}

TEST_F(ReportTest, EveryCheckWritesItsDebugLines) {
    const auto log_path = folder / "Fiche28110_log.txt";
    settings::close_debug_log();
    ASSERT_TRUE(settings::open_debug_log(log_path, "DEBUG"));
    Validate_Algemeen(report, y2023, "v0022_taalcode", std::string("1"), carries);
    Validate_28110(report, y2023, Coordinate{5, 1}, "f2013_naam", CellValue{}, carries);
    settings::close_debug_log();

    std::ifstream log(log_path);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(),
              "DEBUG:root:Field --> v0022_taalcode\nDEBUG:root:value --> 1\n"
              "DEBUG:root:Field --> f2013_naam\nDEBUG:root:value --> None\n");
}

input::GeneralData good_general_data() {
    input::GeneralData general;
    general.v0002_inkomstenjaar = std::int64_t{2023};
    general.v0010_bestandtype = std::string("BELCOTAX");
    general.v0012_sequentieelnr = std::int64_t{1};
    general.v0014_naam = std::string("Bakkerij Peeters");
    general.v0015_adres = std::string("Kerkstraat 1");
    general.v0016_postcode = std::int64_t{1000};
    general.v0017_gemeente = std::string("Brussel");
    general.v0018_telefoonnummer = std::string("+32212345678");
    general.v0024_nationaalnr = std::string("0123456789");
    general.v0021_contactpersoon = std::string("Jan Peeters");
    general.v0023_emailadres = std::string("jan@peeters.be");
    general.a1007_division = std::int64_t{12};
    general.v0011_aanmaakdatum = "05-03-2024";
    return general;
}

TEST_F(ReportTest, GoodGeneralDataPasses) {
    validation::check_general_data(report, y2023, good_general_data(), validation::Checking::normal, carries);
    EXPECT_FALSE(validation::found_errors(report));
    EXPECT_TRUE(lines().empty());
}

TEST_F(ReportTest, EmptyGeneralCellsFailInTableOrderExceptC21) {
    input::GeneralData general;
    general.v0011_aanmaakdatum = "05-03-2024";
    validation::check_general_data(report, y2023, general, validation::Checking::normal, carries);
    std::vector<std::string> expected;
    for (const char* id : {"v0002_inkomstenjaar", "v0010_bestandtype", "v0012_sequentieelnr", "v0014_naam",
                           "v0015_adres", "v0016_postcode", "v0017_gemeente", "v0018_telefoonnummer",
                           "v0021_contactpersoon", "v0023_emailadres", "v0024_nationaalnr", "a1007_division"})
        expected.push_back(std::string("Blad Algemeen: {'") + id + "': ['verplicht veld']}");
    EXPECT_EQ(lines(), expected);
}

TEST_F(ReportTest, GeneralChecksTakeTheRunsDate) {
    input::GeneralData general = good_general_data();
    general.v0011_aanmaakdatum = "5-3-2024";  // a date text of the wrong length would show
    validation::check_general_data(report, y2023, general, validation::Checking::normal, carries);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Blad Algemeen: {'v0011_aanmaakdatum': ['minimaal 10 tekens']}"}));
}

}  // namespace
