// The administration's length limits: the catalogue's lengths against the schema file, and the line each
// value shape that breaks a limit gives.
#include "validation/declaration_lengths.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fields/catalogue.h"
#include "fields/elements.h"
#include "output/xml_declaration.h"
#include "tests/support/case_name.h"
#include "tests/support/income_years.h"
#include "tests/support/schema.h"
#include "tests/support/worked_example.h"
#include "tests/validation/report_fixture.h"

namespace {

using namespace input;  // CellValue, FicheRow, GeneralData and the position constants

// Element name to the maxLength in the comment of its type, read from the schema file.
std::map<std::string, std::size_t> schema_lengths(const std::string& schema) {
    // The length belongs to the type and elements refer to a type by name, so the schema is read
    // twice: first type to length, then element to type, joined on the type name.
    std::map<std::string, std::size_t> type_length;
    // The flag (?s) lets the dot cross line ends, as a type covers several lines. The lazy .*?
    // stops at the first closing tag; a greedy one would swallow all types up to the last and
    // leave a single match.
    const RE2 simple_type(R"re((?s)<xs:simpleType name="([^"]+)">(.*?)</xs:simpleType>)re");
    // The limit stands inside an XML comment, where a schema validator does not enforce it. The
    // pattern needs exactly this spacing, so a differently written comment is read as no limit.
    const RE2 length(R"re(<!-- <xs:maxLength value="([0-9]+)"/> -->)re");
    // A view into the schema text, not a copy: each match moves its start forward, so the string
    // must stay alive and unchanged during the loops.
    re2::StringPiece rest(schema);
    std::string type;
    re2::StringPiece body;
    while (RE2::FindAndConsume(&rest, simple_type, &type, &body)) {
        std::size_t max_length = 0;
        // A type without such a comment is left out instead of being stored with 0, so that a
        // missing limit cannot pass for a real one.
        if (RE2::PartialMatch(body, length, &max_length)) type_length[type] = max_length;
    }
    std::map<std::string, std::size_t> element_length;
    const RE2 element(R"re(<xs:element name="([^"]+)" type="([^"]+)")re");
    // Back to the start, because the first loop has used up the view and elements may stand before
    // the types they name.
    rest = re2::StringPiece(schema);
    std::string name;
    while (RE2::FindAndConsume(&rest, element, &name, &type)) {
        const auto found = type_length.find(type);
        // If a name is declared more than once, the last declaration with a known length wins. An
        // element whose type has no length is absent from the result.
        if (found != type_length.end()) element_length[name] = found->second;
    }
    return element_length;
}

// A declaration in which every element the program can write for `year` is present: a
// long employer name, C21 filled, and a row with every column of the year filled.
std::string declaration_with_every_element(int year) {
    // Starts from the worked example and fills what it may leave empty. An element counts as
    // covered only if it is really written, so a new element in the catalogue may need a cell here
    // too.
    GeneralData general = examples::worked_general(year);
    general.v0030_nationaalnummer = CellValue{std::string("85010112345")};
    std::vector<FicheRow> rows = examples::worked_rows(year);
    // A reference into the vector, so the cells set below end up in the rows that are written out.
    FicheRow& row = rows[1];
    row.values[pos_f2011_nationaalnr] = CellValue{std::string("90020212345")};
    row.values[pos_f2016_postcodebelgisch] = CellValue{std::int64_t{8000}};
    // Guarded by year because the bicycle columns differ: kilometres have no column in 2024, and
    // the benefit has none in 2023.
    if (fixture::has_column(year, pos_f10_2058_km)) row.values[pos_f10_2058_km] = CellValue{7.0};
    if (fixture::has_column(year, pos_f10_2208_benefitprovisionbicycleorspeedpedelec))
        row.values[pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = CellValue{4.0};
    row.values[pos_f10_2071_totalevergoeding] = CellValue{1.0};
    row.values[pos_f10_2086_openbaargemeenschap] = CellValue{2.0};
    row.values[pos_f10_2099_aard] = CellValue{std::string("A")};
    row.values[pos_f10_2076_voordelenaardbedrag] = CellValue{3.0};
    return fixture::declaration_of(general, rows);
}

// Each year's schema against the catalogue: every element a declaration of that year
// writes is in the year's schema with the catalogue's length, and every element of the
// catalogue is written in some year.
TEST(ElementLimits, AgreeWithEachYearsSchemaForEveryElementWritten) {
    std::set<std::string> catalogue;
    for (const fields::Element* element : fields::all_elements) catalogue.insert(std::string(element->name));
    std::set<std::string> written_in_some_year;
    // Turns false once a schema is absent. The years collected are then incomplete, and the final
    // comparison with the catalogue would fail for no good reason.
    bool every_year = true;
    for (const fields::IncomeYear& year : fields::income_years) {
        // Skipped without clearing every_year, so the XML years by themselves must cover the whole
        // catalogue.
        if (year.format != fields::OutputFormat::belcotax_xml) continue;  // the sending's texts: its own tests
        SCOPED_TRACE(year.year);
        std::ifstream file(fixture::belcotax_schema(year.year), std::ios::binary);
        if (!file) {
            // An absent schema is a failure only where the build demands it. Elsewhere the year is
            // reported on the output and skipped, and the other years are still compared.
            if (fixture::schema_required()) {
                ADD_FAILURE() << "missing " << fixture::belcotax_schema(year.year);
            } else {
                std::printf("no schema at %s\n", fixture::belcotax_schema(year.year).string().c_str());
            }
            every_year = false;
            continue;
        }
        std::ostringstream text;
        text << file.rdbuf();
        const std::map<std::string, std::size_t> schema = schema_lengths(text.str());
        // Guards the patterns themselves: if they stopped matching the schema, the map would be
        // nearly empty and the errors below would point at the elements instead.
        ASSERT_GT(schema.size(), 1000u);

        std::set<std::string> written;
        const std::string declaration = declaration_with_every_element(year.year);
        // Matches only elements that hold text directly. After the opening tag no other tag may
        // begin before a closing one, so a parent whose first content is a child element is passed
        // over and the child is matched in its turn.
        const RE2 text_element(R"(<([a-z0-9_]+)>[^<]*</)");
        re2::StringPiece rest(declaration);
        // The set keeps one copy of a name, however many fiches repeat the element.
        for (std::string name; RE2::FindAndConsume(&rest, text_element, &name);) written.insert(name);
        for (const std::string& name : written) {
            SCOPED_TRACE(name);
            EXPECT_EQ(catalogue.count(name), 1u) << "written but not in the catalogue";
            const auto found = schema.find(name);
            // Has to stop the test, since the iterator is dereferenced below and would be the end
            // of the map.
            ASSERT_NE(found, schema.end()) << "not in the year's schema";
            // Runs through the whole list without stopping at the first hit, so each entry bearing
            // this name is held to the schema's length.
            for (const fields::Element* element : fields::all_elements) {
                if (element->name != name) continue;
                EXPECT_EQ(element->max_length, found->second);
            }
        }
        written_in_some_year.insert(written.begin(), written.end());
    }
    if (every_year) {
        // Equality works both ways: an entry never written fails, and so does a written name the
        // catalogue lacks.
        EXPECT_EQ(written_in_some_year, catalogue) << "every element of the catalogue is written in some year";
    }
}

// The build's one list of years is the catalogue's: it makes a template for every year of
// the catalogue, ships it in both packages and looks for its schema, and for no other year.
TEST(IncomeYears, BuildListsTheCataloguesYears) {
    std::vector<int> years;
    for (const fields::IncomeYear& year : fields::income_years) {
        years.push_back(year.year);
        // Comparing two truth values checks both directions: from the build's first JSON year on
        // each year must have that format, and no earlier year may have it.
        EXPECT_EQ(year.year >= fixture::build_json_lines_from(), year.format == fields::OutputFormat::json_lines)
            << "FICHE_JSON_LINES_FROM in CMakeLists.txt and the format of " << year.year;
    }
    // Vectors are compared in order, so the build must list the years in the same sequence as the
    // catalogue.
    EXPECT_EQ(fixture::build_income_years(), years)
        << "FICHE_INCOME_YEARS in CMakeLists.txt lists the years of income_years in fields/catalogue.cpp";
}

struct GeneralCase {
    const char* name;
    // A pointer to a member of GeneralData, so that one test body can overwrite whichever cell the
    // case names.
    CellValue GeneralData::*cell;
    CellValue value;
    std::string line;  // "" when the value fits
};
void PrintTo(const GeneralCase& c, std::ostream* os) { *os << c.name; }

// The limit applies to the text as written in the declaration, not to the number: 2023.0 counts as
// 6 characters and is refused where 4 are allowed. The advice follows the kind of value. Decimals
// ask for the same number without them, a long integer for fewer digits, a long text for
// shortening and a date for typing it as text. Pairs such as 32 and 33 characters, or 9999 and
// 10000, pin the limit from both sides.
const std::vector<GeneralCase> general_cases = {
    {"year with decimals", &GeneralData::v0002_inkomstenjaar, 2023.0,
     "Blad Algemeen: {'v0002_inkomstenjaar': ['cel C3 wordt in de aangifte 2023.0 (6 tekens), de administratie "
     "aanvaardt hier hoogstens 4 tekens: typ 2023 zonder decimalen']}"},
    {"five-digit postcode", &GeneralData::v0016_postcode, CellValue{std::int64_t{12345}},
     "Blad Algemeen: {'v0016_postcode': ['cel C11 wordt in de aangifte 12345 (5 tekens), de administratie "
     "aanvaardt hier hoogstens 4 tekens: typ een getal van hoogstens 4 cijfers']}"},
    {"postcode with decimals", &GeneralData::v0016_postcode, 2000.0,
     "Blad Algemeen: {'v0016_postcode': ['cel C11 wordt in de aangifte 2000.0 (6 tekens), de administratie "
     "aanvaardt hier hoogstens 4 tekens: typ 2000 zonder decimalen']}"},
    {"address of 33 characters", &GeneralData::v0015_adres, CellValue{std::string(33, 'a')},
     "Blad Algemeen: {'v0015_adres': ['cel C10 wordt in de aangifte " + std::string(33, 'a') +
         " (33 tekens), de administratie aanvaardt hier hoogstens 32 tekens: kort de tekst in tot 32 tekens']}"},
    {"address of 32 characters", &GeneralData::v0015_adres, CellValue{std::string(32, 'a')}, ""},
    {"sequence number of 5 digits", &GeneralData::v0012_sequentieelnr, CellValue{std::int64_t{10000}},
     "Blad Algemeen: {'v0012_sequentieelnr': ['cel C5 wordt in de aangifte 10000 (5 tekens), de administratie "
     "aanvaardt hier hoogstens 4 tekens: typ een getal van hoogstens 4 cijfers']}"},
    {"division of 5 digits", &GeneralData::a1007_division, CellValue{std::int64_t{10000}},
     "Blad Algemeen: {'a1007_division': ['cel C25 wordt in de aangifte 10000 (5 tekens), de administratie "
     "aanvaardt hier hoogstens 4 tekens: typ een getal van hoogstens 4 cijfers']}"},
    {"division 9999", &GeneralData::a1007_division, CellValue{std::int64_t{9999}}, ""},
    {"national number as a date", &GeneralData::v0030_nationaalnummer, CellValue{DateTime{2023, 1, 5}},
     "Blad Algemeen: {'v0030_nationaalnummer': ['cel C21 wordt in de aangifte 2023-01-05 00:00:00 (19 tekens), "
     "de administratie aanvaardt hier hoogstens 11 tekens: de cel bevat een datum: typ de waarde als tekst']}"},
    {"national number of 12 digits", &GeneralData::v0030_nationaalnummer, CellValue{std::int64_t{123456789012}},
     "Blad Algemeen: {'v0030_nationaalnummer': ['cel C21 wordt in de aangifte 123456789012 (12 tekens), de "
     "administratie aanvaardt hier hoogstens 11 tekens: typ een getal van hoogstens 11 cijfers']}"},
};

class GeneralLengths : public ReportTest, public ::testing::WithParamInterface<GeneralCase> {};

// The case replaces one cell of the worked example. The remaining cells must fit their limits, or
// their lines would turn up in the comparison.
TEST_P(GeneralLengths, GiveOneLineForTheCell) {
    GeneralData general = examples::worked_general();
    // The call and the dot bind tighter than the member-pointer operator, so this selects the
    // member held in the case's cell and assigns to it.
    general.*GetParam().cell = GetParam().value;
    fields::DeclarationTexts texts;
    // The texts have to be made first, because the check measures what would be written. It also
    // receives the cells themselves, from which these texts were made.
    output::general_texts(general, texts);
    validation::check_general_lengths(report, general, texts);
    // Turns the "" of the table into an empty list, since a list holding one empty string would
    // not equal a report without lines.
    const std::vector<std::string> expected =
        GetParam().line.empty() ? std::vector<std::string>{} : std::vector<std::string>{GetParam().line};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(validation::found_errors(report), !expected.empty());
}

INSTANTIATE_TEST_SUITE_P(ValueShapes, GeneralLengths, ::testing::ValuesIn(general_cases),
                         fixture::CaseName());

struct FicheCase {
    const char* name;
    // A list, because one case needs two cells: two amounts that each fit can be too long as a
    // sum. The number is the column's position in the row.
    std::vector<std::pair<std::size_t, CellValue>> cells;  // set on row 5 of the worked example
    std::vector<std::string> lines;
};
void PrintTo(const FicheCase& c, std::ostream* os) { *os << c.name; }

// The part shared by the 11-character limits. It stands above the table because the table's
// strings are built from it during start-up.
const std::string limit_11 = ", de administratie aanvaardt hier hoogstens 11 tekens: ";

// Amounts are measured in cents, sign included. 1e9 euros becomes 100000000000, which is 12
// characters, while 999999999.99 becomes 99999999999, exactly 11. A minus sign takes one place, so
// -100000000 euros, or -10000000000 cents, is already too long: negative amounts have ten times
// less room. Kilometres are measured after rounding, so 99999999.5 becomes 100000000 and breaks
// the limit of 8, although the cell's own value is below it.
const std::vector<FicheCase> fiche_cases = {
    {"amount of a billion euros", {{pos_f10_2060_gewonebezoldiginge, 1e9}},
     {"Blad Fische28110: cel:(5,18) value: 1000000000.0 {'f10_2060_gewonebezoldiginge': ['wordt in de aangifte "
      "100000000000 cent (12 tekens)" + limit_11 + "een bedrag moet onder 1.000.000.000 euro blijven']}"}},
    {"amount just under a billion euros", {{pos_f10_2060_gewonebezoldiginge, 999999999.99}}, {}},
    {"negative amount of a hundred million euros", {{pos_f10_2088_andervervoermiddel, CellValue{std::int64_t{-100000000}}}},
     {"Blad Fische28110: cel:(5,17) value: -100000000 {'f10_2088_andervervoermiddel': ['wordt in de aangifte "
      "-10000000000 cent (12 tekens)" + limit_11 + "een negatief bedrag moet boven -100.000.000 euro blijven']}"}},
    // Two amounts that fit alone give a sum that does not: the line names both cells.
    {"sum of two amounts", {{pos_f10_2060_gewonebezoldiginge, 600000000.0}, {pos_f10_2076_voordelenaardbedrag, 600000000.0}},
     {"Blad Fische28110: cel:(5,18) value: 600000000.0 cel:(5,21) value: 600000000.0 {'f10_2062_totaal': ['wordt in "
      "de aangifte 120000000000 cent (12 tekens)" + limit_11 + "samen moeten deze bedragen onder 1.000.000.000 euro "
      "blijven']}"}},
    // The withholding tax is written twice; its cell gets one line.
    {"withholding tax", {{pos_f10_2074_bedrijfsvoorheffing, 2e9}},
     {"Blad Fische28110: cel:(5,19) value: 2000000000.0 {'f10_2074_bedrijfsvoorheffing': ['wordt in de aangifte "
      "200000000000 cent (12 tekens)" + limit_11 + "een bedrag moet onder 1.000.000.000 euro blijven']}"}},
    {"public-sector flag with decimals", {{pos_f10_2041_overheidspersoneel, 1.0}},
     {"Blad Fische28110: cel:(5,13) value: 1.0 {'f10_2041_overheidspersoneel': ['wordt in de aangifte 1.0 (3 tekens), "
      "de administratie aanvaardt hier hoogstens 1 teken: typ 1 zonder decimalen']}"}},
    {"Belgian postcode of 5 digits", {{pos_f2016_postcodebelgisch, CellValue{std::int64_t{10000}}}},
     {"Blad Fische28110: cel:(5,4) value: 10000 {'f2016_postcodebelgisch': ['wordt in de aangifte 10000 (5 tekens), "
      "de administratie aanvaardt hier hoogstens 4 tekens: typ een getal van hoogstens 4 cijfers']}"}},
    {"national number of 12 digits", {{pos_f2011_nationaalnr, CellValue{std::int64_t{123456789012}}}},
     {"Blad Fische28110: cel:(5,0) value: 123456789012 {'f2011_nationaalnr': ['wordt in de aangifte 123456789012 "
      "(12 tekens)" + limit_11 + "typ een getal van hoogstens 11 cijfers']}"}},
    {"national number with decimals", {{pos_f2011_nationaalnr, 85010112345.0}},
     {"Blad Fische28110: cel:(5,0) value: 85010112345.0 {'f2011_nationaalnr': ['wordt in de aangifte 85010112345.0 "
      "(13 tekens)" + limit_11 + "typ 85010112345 zonder decimalen']}"}},
    {"national number as a date", {{pos_f2011_nationaalnr, CellValue{DateTime{1985, 1, 1}}}},
     {"Blad Fische28110: cel:(5,0) value: 1985-01-01 00:00:00 {'f2011_nationaalnr': ['wordt in de aangifte "
      "1985-01-01 00:00:00 (19 tekens)" + limit_11 + "de cel bevat een datum: typ de waarde als tekst']}"}},
    {"country code of 6 digits", {{pos_f2018_landwoonplaats, CellValue{std::int64_t{123456}}}},
     {"Blad Fische28110: cel:(5,6) value: 123456 {'f2018_landwoonplaats': ['wordt in de aangifte 123456 (6 tekens), "
      "de administratie aanvaardt hier hoogstens 5 tekens: typ een getal van hoogstens 5 cijfers']}"}},
    {"kilometres rounding to 100,000,000", {{pos_f10_2058_km, 99999999.5}},
     {"Blad Fische28110: cel:(5,14) value: 99999999.5 {'f10_2058_km': ['wordt in de aangifte 100000000 (9 tekens), "
      "de administratie aanvaardt hier hoogstens 8 tekens: het getal moet onder 100.000.000 blijven']}"}},
    {"kilometres 99,999,999", {{pos_f10_2058_km, CellValue{std::int64_t{99999999}}}}, {}},
    {"address of 151 characters", {{pos_f2015_adres, CellValue{std::string(151, 'x')}}},
     {"Blad Fische28110: cel:(5,3) value: " + std::string(151, 'x') +
      " {'f2015_adres': ['telt 151 tekens, de administratie aanvaardt hier hoogstens 150 tekens: kort de tekst in tot "
      "150 tekens']}"}},
    {"address of 150 characters with accents", {{pos_f2015_adres, CellValue{std::string(75, 'x') + [] {
                                                      std::string s;
                                                      // Each pass adds one accented letter of two UTF-8
                                                      // bytes. With the 75 plain letters that makes 225
                                                      // bytes but 150 characters, so the case passes only
                                                      // if characters are counted and not bytes.
                                                      for (int i = 0; i < 75; ++i) s += "\xC3\xA9";
                                                      return s;
                                                  }()}}},
     {}},
};

class FicheLengths : public ReportTest, public ::testing::WithParamInterface<FicheCase> {};

// Follows the order of the real work: amounts from the row, texts from row and amounts, then the
// check on the texts. A cell whose value is written twice, like the withholding tax, must still
// give one line.
TEST_P(FicheLengths, GiveOneLinePerCell) {
    // Copied out of the temporary vector, which is gone at the end of this statement; each case
    // then changes its own row.
    FicheRow row = examples::worked_rows()[1];
    for (const auto& [column, value] : GetParam().cells) row.values[column] = value;
    output::FicheAmounts amounts;
    // Stops the case on failure, since the texts below are built from these amounts.
    ASSERT_TRUE(output::compute_fiche_amounts(fields::income_year(2023), row, amounts, false));
    fields::DeclarationTexts texts;
    output::fiche_texts(fields::income_year(2023), row, 2, amounts, texts);
    // The row is passed along with the texts because the line quotes the cell as typed: the
    // message on 1e9 shows both 1000000000.0 and the 12-character amount in cents.
    validation::check_fiche_lengths(report, row, texts);
    EXPECT_EQ(lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(ValueShapes, FicheLengths, ::testing::ValuesIn(fiche_cases),
                         fixture::CaseName());

// Adds nothing to the fixture; it only gives these tests their own suite name.
class TotalLengths : public ReportTest {};

// Tests both sides of the 18-digit limit with neighbouring totals. The large total is written in
// two places of the declaration but must give one line, which names the range of rows because no
// single cell is at fault.
TEST_F(TotalLengths, ControlTotalOfAllRowsOverEighteenDigitsGivesOneLine) {
    output::ControlTotals totals;
    totals.n = 1000000;
    // Equal to 1 + 2 + ... + 1000000. With 12 digits it stays well within 18, so this total must
    // add no line of its own.
    totals.r8011_controletotaal = 500000500000;
    totals.r8012_controletotaal = 1000000000000000000;  // 19 digits, repeated in r9013
    fields::DeclarationTexts texts;
    output::total_texts(totals, texts);
    // Rows 4 to 1000003 are exactly the 1000000 rows given as n. The function uses these bounds
    // for the message; the totals reach it only as texts.
    validation::check_total_lengths(report, texts, 4, 1000003);
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "Blad Fische28110: rijen 4 tot 1000003 {'r8012_controletotaal': ['het totaal van alle fiches "
                           "wordt in de aangifte 1000000000000000000 cent (19 tekens), de administratie aanvaardt hier "
                           "hoogstens 18 tekens: verdeel de fiches over twee aangiften (twee Excel bestanden)']}"});

    // One cent less gives 18 digits, the longest total that fits.
    totals.r8012_controletotaal = 999999999999999999;
    // The report still holds the line from the first half, so the second half compares the number
    // of lines instead of expecting none.
    const std::size_t before = lines().size();
    // The texts must be made again after changing the total: the check never sees the totals and
    // would otherwise measure the old 19 digits.
    output::total_texts(totals, texts);
    validation::check_total_lengths(report, texts, 4, 1000003);
    EXPECT_EQ(lines().size(), before);
}

}  // namespace
