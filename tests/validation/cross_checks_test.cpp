// The six cross-field checks, line for line, and a whole row in check order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "output/writer.h"
#include "report_fixture.h"
#include "tests/support/case_name.h"
#include "validation/cross_checks.h"
#include "validation/sheet_checks.h"

namespace {

// The oldest year's rule on characters, which every text here is held to.
const fields::CharacterRule carries = output::writer_of(fields::income_years.front()).first_uncarried;

using input::CellValue;
using input::DateTime;
using namespace validation;
namespace el = fields::el;

// Row 5 throughout, each cell at its own column index.
Cell at(std::size_t index, const CellValue& value) { return {{5, index}, value}; }

// The postcode check with the row's three cells: Belgian postcode, foreign postcode, country.
std::function<void(ErrorReport&)> postcode(CellValue belgian, CellValue foreign, CellValue country) {
    // The closure captures copies, because it runs long after these parameters are gone: the table
    // is built at start-up and each check runs in its own test. The columns 4, 9 and 6 come back
    // in the expected lines as (5,4), (5,9) and (5,6).
    return [=](ErrorReport& r) { Check_postcode(r, at(4, belgian), at(9, foreign), at(6, country)); };
}
std::function<void(ErrorReport&)> fiscaalnr(CellValue country, CellValue tax_number) {
    // A tax number is refused when the country is Belgian, which covers 150 and also 0. Any filled
    // cell counts as a number: the integer 0 with country 0.0 still gives the line.
    return [=](ErrorReport& r) { Check_fiscaalnr(r, at(6, country), at(10, tax_number)); };
}
std::function<void(ErrorReport&)> fiets(CellValue km, CellValue allowance) {
    // The two elements supply the column names in the line. These are the names expected for 2023;
    // the 2025 rows further down expect other names for the same two cells.
    return [=](ErrorReport& r) { Check_fietsvergoeding(r, at(14, km), at(15, allowance), el::f10_2058_km, el::f10_2071_totalevergoeding); };
}
std::function<void(ErrorReport&)> aard(CellValue kind, CellValue amount) {
    // Kind and amount must be both filled or both empty. Filled means not an empty cell, so the
    // text "" beside 5 passes, while an amount of 0.0 without a kind is reported.
    return [=](ErrorReport& r) { Check_aard(r, at(20, kind), at(21, amount)); };
}
std::function<void(ErrorReport&)> bezoldiging(CellValue pay, CellValue tax) {
    // Same rule of both or neither for pay and withholding tax: 1000 beside an empty cell is
    // reported, and so is an empty cell beside 12.25.
    return [=](ErrorReport& r) { Check_bezoldiging(r, at(18, pay), at(19, tax)); };
}
std::function<void(ErrorReport&)> identity(CellValue national, CellValue birth, CellValue place, CellValue tax) {
    // One of three routes is enough: a national number, a foreign tax number, or a birth date
    // together with a birth place. A birth date alone gives the line. The text "None" is a value
    // like any other text, although an empty cell is also written as None.
    return [=](ErrorReport& r) { Check_identity(r, at(0, national), at(7, birth), at(8, place), at(10, tax)); };
}

// One call of one check with the exact text it must write. Holding the check as a function lets
// six signatures with different cells share one table and one test body.
struct CrossCase {
    const char* name;
    std::function<void(ErrorReport&)> check;
    std::string line;  // empty: no line
};

// A default-made cell is the empty one, written as None in the lines. It and the text below must
// stay above the table: objects at namespace scope in one source are initialised from top to
// bottom, and the table copies them.
const CellValue empty{};
const std::string both_postcodes_1000_nl =
    "Blad Fische28110: cel belgische_postcode: (5,4) cel buitenlandse_postcode: (5,9) "
    "Field f2016_postcodebelgisch: 1000 and field f2112_buitenlandspostnummer NL-1234 can not be filled in both";
// The country is passed as the line shows it, not as a number: 528 gives "528", an empty cell
// "None" and the truth value false "False". The postcode cell is fixed as None, since this line
// appears only when it is empty.
std::string not_belgian(const std::string& country) {
    return "Blad Fische28110: cel f2018_landwoonplaats: (5,6) cel buitenlandse_postcode: (5,9) "
           "Field f2018_landwoonplaats: " + country +
           " is niet Belgisch  cel f2112_buitenlandspostnummer: (5,9) None invullen";
}
// The country's own notation survives in the line, so the cell 150.0 must give "150.0" although it
// counts as the same country as 150. The text is compared byte for byte, spelling and double
// spaces included.
std::string belgian_without_postcode(const std::string& country) {
    return "Blad Fische28110: cel f2018_landwoonplaats: (5,6) cel belgische pstcode: (5,4) "
           "Field ff2018_landwoonplaats: " + country +
           " is Belgisch  cel f2016_postcodebelgisch: (5,4) None invullen";
}
// The country follows the closing 150 without a space, and one space ends the line. Country 150
// therefore gives "0 of 150150 " and country 0.0 gives "0 of 1500.0 ".
std::string fiscaal_line(const std::string& country) {
    return "Blad Fische28110: cel landwoonplaats: (5,6) cel fiscaalidentificat: (5,10) "
           "Als fiscaal identificatie nummer ingevuld is moet in het buitenland wonen en can de landcode "
           "niet gelijk zijn aan 0 of 150" + country + " ";
}

// Failures name the case, not its bytes.
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

// The postcode cases separate "given" from "empty". A Belgian postcode of 0 is neither: with
// foreign NL-1234 and country 150 it raises no line for two postcodes, and none for a missing
// Belgian one. The foreign text "" behaves alike: beside 1000 and country 528 it is not a second
// postcode, yet not missing either. Numbers compare by value, so 150.0 is Belgian, but the text
// "150" and the truth value false are not. With all three cells empty only the foreign-country
// line appears, since None is not a Belgian code.
const std::vector<CrossCase> cross_cases = {
    // Check_postcode, first sub-check: both postcodes given.
    {"both_postcodes", postcode(std::int64_t{1000}, std::string("NL-1234"), std::int64_t{150}), both_postcodes_1000_nl},
    {"both_postcodes_foreign_country", postcode(std::int64_t{1000}, std::string("NL-1234"), std::int64_t{528}),
     both_postcodes_1000_nl},
    {"belgian_postcode_zero_is_not_given", postcode(std::int64_t{0}, std::string("NL-1234"), std::int64_t{150}), ""},
    {"belgian_postcode_false_is_not_given", postcode(false, std::string("NL-1234"), std::int64_t{528}), ""},
    {"foreign_empty_text_is_not_given_nor_empty", postcode(std::int64_t{1000}, std::string(""), std::int64_t{528}), ""},
    // Second sub-check: a foreign country without a foreign postcode.
    {"foreign_country_without_postcode", postcode(std::int64_t{1000}, empty, std::int64_t{528}), not_belgian("528")},
    {"country_150_as_text", postcode(std::int64_t{1000}, empty, std::string("150")), not_belgian("150")},
    {"country_empty", postcode(empty, empty, empty), not_belgian("None")},
    {"country_truth_value_is_not_belgian", postcode(std::int64_t{1000}, empty, false), not_belgian("False")},
    {"foreign_country_with_postcode", postcode(empty, std::string("NL-1234"), std::int64_t{528}), ""},
    // Third sub-check: a Belgian country without a Belgian postcode; 0 and 150.0 are Belgian too.
    {"belgian_without_postcode_150", postcode(empty, empty, std::int64_t{150}), belgian_without_postcode("150")},
    {"belgian_without_postcode_0", postcode(empty, empty, std::int64_t{0}), belgian_without_postcode("0")},
    {"belgian_without_postcode_150_0", postcode(empty, empty, 150.0), belgian_without_postcode("150.0")},
    {"belgian_with_postcode", postcode(std::int64_t{1000}, empty, 150.0), ""},
    // Check_fiscaalnr.
    {"fiscaal_number_in_belgium", fiscaalnr(std::int64_t{150}, std::string("DE123")), fiscaal_line("150")},
    {"fiscaal_number_zero_in_belgium", fiscaalnr(0.0, std::int64_t{0}), fiscaal_line("0.0")},
    {"fiscaal_number_abroad", fiscaalnr(std::int64_t{528}, std::string("DE123")), ""},
    {"no_fiscaal_number_in_belgium", fiscaalnr(std::int64_t{150}, empty), ""},
    // Check_fietsvergoeding: exactly one of the two empty.
    {"km_without_allowance_row_7",
     [](ErrorReport& r) {
         // Built without the helpers, which fix row 5: the (7,14) and (7,15) in the line prove
         // that the row number is taken from the cells.
         Check_fietsvergoeding(r, {{7, 14}, CellValue{std::int64_t{12}}}, {{7, 15}, CellValue{}}, el::f10_2058_km,
                               el::f10_2071_totalevergoeding);
     },
     "Blad Fische28110: cel f10_2058_km: (7,14) cel f10_2071_totalevergoeding: (7,15) "
     "Fietsvergoeding km: 12 and Fietsvergoeding bedrag None steeds samen invullen"},
    {"km_zero_without_allowance", fiets(std::int64_t{0}, empty),
     "Blad Fische28110: cel f10_2058_km: (5,14) cel f10_2071_totalevergoeding: (5,15) "
     "Fietsvergoeding km: 0 and Fietsvergoeding bedrag None steeds samen invullen"},
    {"allowance_without_km", fiets(empty, 25.5),
     "Blad Fische28110: cel f10_2058_km: (5,14) cel f10_2071_totalevergoeding: (5,15) "
     "Fietsvergoeding km: None and Fietsvergoeding bedrag 25.5 steeds samen invullen"},
    {"fiets_both_empty", fiets(empty, empty), ""},
    {"fiets_both_filled", fiets(std::int64_t{0}, 0.0), ""},
    // Check_aard.
    {"kind_without_amount", aard(std::string("A"), empty),
     "Blad Fische28110: cel f10_2099_aard: (5,20) cel f10_2076_voordelenaardbedrag: (5,21) "
     "Voordelen aard: A and Bedrag aard None steeds samen invullen"},
    {"amount_without_kind", aard(empty, 0.0),
     "Blad Fische28110: cel f10_2099_aard: (5,20) cel f10_2076_voordelenaardbedrag: (5,21) "
     "Voordelen aard: None and Bedrag aard 0.0 steeds samen invullen"},
    {"aard_both_filled", aard(std::string(""), std::int64_t{5}), ""},
    // Check_bezoldiging: no "cel" before the first identifier.
    {"pay_without_tax", bezoldiging(std::int64_t{1000}, empty),
     "Blad Fische28110: f10_2060_gewonebezoldiginge: (5,18) cel f10_2074_bedrijfsvoorheffing: (5,19) "
     "Bezoldiging bedrag: 1000 and Voorheffing None steeds samen invullen"},
    {"tax_without_pay", bezoldiging(empty, 12.25),
     "Blad Fische28110: f10_2060_gewonebezoldiginge: (5,18) cel f10_2074_bedrijfsvoorheffing: (5,19) "
     "Bezoldiging bedrag: None and Voorheffing 12.25 steeds samen invullen"},
    {"bezoldiging_both_empty", bezoldiging(empty, empty), ""},
    // Check_identity.
    {"only_birth_date", identity(empty, DateTime{1985, 2, 1}, empty, empty),
     "Blad Fische28110: cel nationaalnr: (5,0) cel geboortedatum: (5,7) cel birthplace: (5,8) "
     "cel fiscaalidentificat: (5,10) Field: f2011_nationaalnr: None or field f2012_geboortedatum and "
     "f2105_birthplace  1985-02-01 00:00:00 None or f10_2109_fiscaalidentificat: None should be filled in"},
    {"national_number_text_None_is_a_value", identity(std::string("None"), empty, empty, empty), ""},
    {"foreign_tax_number", identity(empty, empty, empty, std::string("DE123")), ""},
    {"birth_date_and_place", identity(empty, DateTime{1985, 2, 1}, std::string("Gent"), empty), ""},
};

// The framework makes a new fixture object for each case, so a case starts with its own report and
// cannot see lines from the case before it.
class CrossChecks : public ReportTest, public ::testing::WithParamInterface<CrossCase> {};

// Both outcomes check the written lines and the error flag together, so a check that writes
// without raising the flag, or raises it without writing, fails here.
TEST_P(CrossChecks, WriteTheirLineExactly) {
    const CrossCase& c = GetParam();
    c.check(report);
    if (c.line.empty()) {
        EXPECT_TRUE(lines().empty());
        EXPECT_FALSE(validation::found_errors(report));
    } else {
        // Comparing the whole list also rules out a second line. That matters for Check_postcode,
        // whose three sub-checks look at the same cells: each failing case may trigger just one of
        // them.
        EXPECT_EQ(lines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(validation::found_errors(report));
    }
}

// Adding an entry to the table is enough to add a test; this line needs no change.
INSTANTIATE_TEST_SUITE_P(Cases, CrossChecks, ::testing::ValuesIn(cross_cases),
                         fixture::CaseName());

// Shows the order within a row: the lines on single fields come first, by column, then those of
// the cross-field checks. Of the six, only Check_postcode and Check_identity object to an empty
// row. The three pairs are empty on both sides, and without a tax number the country does not
// matter to Check_fiscaalnr. The missing Belgian postcode gets no line either, as an empty country
// is not Belgian.
TEST_F(ReportTest, EmptyRowGivesFiveFieldLinesThenTwoCrossLines) {
    input::FicheRow row;
    row.rijnr = 4;
    check_fiche_row(report, fields::income_year(2023), row, validation::Checking::normal, carries);
    // The extra parentheses around the vector are needed: the preprocessor does not treat braces
    // as grouping, so the commas in the list would otherwise split it into several macro
    // arguments.
    EXPECT_EQ(lines(), (std::vector<std::string>{
        "Blad Fische28110: cel:(4,1) value: None {'f2013_naam': ['verplicht veld']}",
        "Blad Fische28110: cel:(4,2) value: None {'f2114_voornamen': ['verplicht veld']}",
        "Blad Fische28110: cel:(4,3) value: None {'f2015_adres': ['verplicht veld']}",
        "Blad Fische28110: cel:(4,5) value: None {'f2017_gemeente': ['verplicht veld']}",
        "Blad Fische28110: cel:(4,6) value: None {'f2018_landwoonplaats': ['verplicht veld']}",
        "Blad Fische28110: cel f2018_landwoonplaats: (4,6) cel buitenlandse_postcode: (4,9) "
        "Field f2018_landwoonplaats: None is niet Belgisch  cel f2112_buitenlandspostnummer: (4,9) None invullen",
        "Blad Fische28110: cel nationaalnr: (4,0) cel geboortedatum: (4,7) cel birthplace: (4,8) "
        "cel fiscaalidentificat: (4,10) Field: f2011_nationaalnr: None or field f2012_geboortedatum and "
        "f2105_birthplace  None None or f10_2109_fiscaalidentificat: None should be filled in",
    }));
}

TEST_F(ReportTest, RowChecksUseTheRowsCellsAndAllSixChecks) {
    // Every cross-field check fails once, each on cells the row walk must pick by position.
    input::FicheRow row;
    // Another row number than in the tests above, and it must appear in each line.
    row.rijnr = 9;
    row.values[input::pos_f2013_naam] = std::string("Peeters");
    row.values[input::pos_f2114_voornamen] = std::string("Jan");
    row.values[input::pos_f2015_adres] = std::string("Kerkstraat 1");
    row.values[input::pos_f2017_gemeente] = std::string("Brussel");
    // Country 150 has two effects: with no Belgian postcode it gives the first line, and with the
    // tax number below it gives the second.
    row.values[input::pos_f2018_landwoonplaats] = std::int64_t{150};
    // The tax number is refused for country 150, but it also satisfies Check_identity, which
    // therefore adds no line although the national number and the birth cells are empty.
    row.values[input::pos_f10_2109_fiscaalidentificat] = std::string("DE1");
    // From here each filled cell lacks its partner: kilometres without allowance, kind without
    // amount, tax without pay. The amounts sit in columns 14, 20 and 19, yet the line on the kind
    // comes before the one on pay, so the order is that of the checks and not of the columns.
    row.values[input::pos_f10_2058_km] = std::int64_t{3};
    row.values[input::pos_f10_2099_aard] = std::string("B");
    row.values[input::pos_f10_2074_bedrijfsvoorheffing] = 10.0;
    check_fiche_row(report, fields::income_year(2023), row, validation::Checking::normal, carries);
    EXPECT_EQ(lines(), (std::vector<std::string>{
        "Blad Fische28110: cel f2018_landwoonplaats: (9,6) cel belgische pstcode: (9,4) "
        "Field ff2018_landwoonplaats: 150 is Belgisch  cel f2016_postcodebelgisch: (9,4) None invullen",
        "Blad Fische28110: cel landwoonplaats: (9,6) cel fiscaalidentificat: (9,10) "
        "Als fiscaal identificatie nummer ingevuld is moet in het buitenland wonen en can de landcode "
        "niet gelijk zijn aan 0 of 150150 ",
        "Blad Fische28110: cel f10_2058_km: (9,14) cel f10_2071_totalevergoeding: (9,15) "
        "Fietsvergoeding km: 3 and Fietsvergoeding bedrag None steeds samen invullen",
        "Blad Fische28110: cel f10_2099_aard: (9,20) cel f10_2076_voordelenaardbedrag: (9,21) "
        "Voordelen aard: B and Bedrag aard None steeds samen invullen",
        "Blad Fische28110: f10_2060_gewonebezoldiginge: (9,18) cel f10_2074_bedrijfsvoorheffing: (9,19) "
        "Bezoldiging bedrag: None and Voorheffing 10.0 steeds samen invullen",
    }));
}

// The bicycle's columns by year: O (kilometres) and P (allowance) on an otherwise complete
// Belgian row 6, and Z (the bicycle's benefit) from 2024.
struct BicycleCase {
    const char* name;
    int year;
    // They go to columns 14, 15 and 25 of the row, whatever the year; an empty cell stands for a
    // column left blank.
    CellValue km, allowance, benefit;
    // In the order written; an empty list means the row must pass.
    std::vector<std::string> lines;
};
void PrintTo(const BicycleCase& c, std::ostream* os) { *os << c.name; }

// Must stay above the table, which copies it during start-up.
const CellValue none;
// Only the end of the line: each case puts the cell and its value in front, because the value
// differs.
const std::string km_not_in_2024 =
    "{'f10_2058_km': ['kilometers bestaan niet voor inkomstenjaar 2024: laat deze cel leeg']}";

// The year decides what column O means. In 2023 and 2025 kilometres and allowance must be filled
// together, with different column names in the line. In 2024 the allowance stands alone and any
// filled kilometre cell is refused, also when an allowance is beside it. The text "" is filled
// too: it prints as nothing, which leaves the two spaces after "value:".
const BicycleCase bicycle_cases[] = {
    {"y2023_km_and_allowance", 2023, 12.5, 231.25, none, {}},
    {"y2023_km_alone", 2023, 12.5, none, none,
     {"Blad Fische28110: cel f10_2058_km: (6,14) cel f10_2071_totalevergoeding: (6,15) "
      "Fietsvergoeding km: 12.5 and Fietsvergoeding bedrag None steeds samen invullen"}},
    // In 2023 column Z is not read at all: whatever reached the row there is not checked.
    {"y2023_benefit_text_unchecked", 2023, none, none, std::string("veel"), {}},
    {"y2024_allowance_alone", 2024, none, 231.25, none, {}},
    {"y2024_km_refused", 2024, 12.5, 231.25, none,
     {"Blad Fische28110: cel:(6,14) value: 12.5 " + km_not_in_2024}},
    {"y2024_km_as_text_refused", 2024, std::string(""), none, none,
     {"Blad Fische28110: cel:(6,14) value:  " + km_not_in_2024}},
    {"y2024_benefit", 2024, none, none, 75.5, {}},
    {"y2024_benefit_as_text", 2024, none, none, std::string("veel"),
     {"Blad Fische28110: cel:(6,25) value: veel "
      "{'f10_2208_benefitprovisionbicycleorspeedpedelec': ['moet een getal zijn']}"}},
    {"y2025_km_and_allowance", 2025, 12.5, 231.25, 75.5, {}},
    {"y2025_km_alone", 2025, 12.5, none, none,
     {"Blad Fische28110: cel f10_2226_kmzone2207: (6,14) cel f10_2207_travelbicycleorspeedpedelec: (6,15) "
      "Fietsvergoeding km: 12.5 and Fietsvergoeding bedrag None steeds samen invullen"}},
    {"y2025_allowance_alone", 2025, none, 231.25, none,
     {"Blad Fische28110: cel f10_2226_kmzone2207: (6,14) cel f10_2207_travelbicycleorspeedpedelec: (6,15) "
      "Fietsvergoeding km: None and Fietsvergoeding bedrag 231.25 steeds samen invullen"}},
};

class BicycleColumns : public ReportTest, public ::testing::WithParamInterface<BicycleCase> {};

TEST_P(BicycleColumns, FollowTheYear) {
    const BicycleCase& c = GetParam();
    input::FicheRow row;
    row.rijnr = 6;
    // This number alone satisfies Check_identity, so the birth cells can stay empty.
    row.values[input::pos_f2011_nationaalnr] = std::string("85010112345");
    row.values[input::pos_f2013_naam] = std::string("Peeters");
    row.values[input::pos_f2114_voornamen] = std::string("Jan");
    row.values[input::pos_f2015_adres] = std::string("Kerkstraat 1");
    // Goes with country 150 below; without it Check_postcode would add a line to each case.
    row.values[input::pos_f2016_postcodebelgisch] = std::int64_t{2000};
    row.values[input::pos_f2017_gemeente] = std::string("Antwerpen");
    row.values[input::pos_f2018_landwoonplaats] = std::int64_t{150};
    row.values[input::pos_f10_2058_km] = c.km;
    row.values[input::pos_f10_2071_totalevergoeding] = c.allowance;
    // Filled for 2023 as well, so that the case with "veel" in this column shows that the year,
    // and not an empty cell, keeps it from being checked.
    row.values[input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = c.benefit;
    check_fiche_row(report, fields::income_year(c.year), row, validation::Checking::normal, carries);
    // The other cells pass in each of the three years, so whatever is written here comes from the
    // three bicycle cells.
    EXPECT_EQ(lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(ByYear, BicycleColumns, ::testing::ValuesIn(bicycle_cases), fixture::CaseName());

}  // namespace
