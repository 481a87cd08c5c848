// The field rules of both tables, value by value: what passes, and the messages of what fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "output/writer.h"
#include "tests/support/case_name.h"
#include "tests/support/income_years.h"
#include "validation/rules.h"
#include "validation/schemas.h"

namespace {

// The oldest year's rule on characters, which every text here is held to.
const fields::CharacterRule carries = output::writer_of(fields::income_years.front()).first_uncarried;

using input::CellValue;
using input::DateTime;
using validation::check_value;

enum class Sheet { algemeen, fiche };

struct FieldCase {
    const char* name;
    Sheet sheet;
    std::string_view field_id;
    CellValue value;
    std::vector<std::string> messages;  // none: the value passes
};

std::string text_of(std::size_t count, std::string_view piece) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

const std::string email_pattern = R"(^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]+$)";
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Failures name the case, not its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const std::vector<FieldCase> field_cases = {
    // A number compares by value with the allowed year; a text is no number.
    {"year_integer", Sheet::algemeen, "v0002_inkomstenjaar", std::int64_t{2023}, {}},
    {"year_decimal", Sheet::algemeen, "v0002_inkomstenjaar", 2023.0, {}},
    {"year_2022", Sheet::algemeen, "v0002_inkomstenjaar", std::int64_t{2022}, {"waarde niet toegestaan (mogelijk: 2023, 2024, 2025, 2026)"}},
    {"year_2023_5", Sheet::algemeen, "v0002_inkomstenjaar", 2023.5, {"waarde niet toegestaan (mogelijk: 2023, 2024, 2025, 2026)"}},
    {"year_2024", Sheet::algemeen, "v0002_inkomstenjaar", std::int64_t{2024}, {}},
    {"year_2025_decimal", Sheet::algemeen, "v0002_inkomstenjaar", 2025.0, {}},
    {"year_2026", Sheet::algemeen, "v0002_inkomstenjaar", std::int64_t{2026}, {}},
    {"year_2027", Sheet::algemeen, "v0002_inkomstenjaar", std::int64_t{2027}, {"waarde niet toegestaan (mogelijk: 2023, 2024, 2025, 2026)"}},
    {"year_as_text", Sheet::algemeen, "v0002_inkomstenjaar", std::string("2023"), {"moet een getal zijn"}},
    {"year_empty", Sheet::algemeen, "v0002_inkomstenjaar", std::monostate{}, {"verplicht veld"}},
    {"year_true", Sheet::algemeen, "v0002_inkomstenjaar", true, {"moet een getal zijn"}},
    // Texts compare exactly, letter case included.
    {"bestandtype_belcotax", Sheet::algemeen, "v0010_bestandtype", std::string("BELCOTAX"), {}},
    {"bestandtype_belcotst", Sheet::algemeen, "v0010_bestandtype", std::string("BELCOTST"), {}},
    {"bestandtype_lower_case", Sheet::algemeen, "v0010_bestandtype", std::string("belcotax"),
     {"waarde niet toegestaan (mogelijk: BELCOTAX, BELCOTST)"}},
    {"bestandtype_too_long", Sheet::algemeen, "v0010_bestandtype", std::string("BELCOTAXX"),
     {"maximaal 8 tekens", "waarde niet toegestaan (mogelijk: BELCOTAX, BELCOTST)"}},
    // Lengths and patterns never apply to numbers.
    {"postcode_123", Sheet::algemeen, "v0016_postcode", std::int64_t{123}, {}},
    {"postcode_99999", Sheet::algemeen, "v0016_postcode", std::int64_t{99999}, {}},
    {"postcode_as_text", Sheet::algemeen, "v0016_postcode", std::string("1000"), {"moet een getal zijn"}},
    {"telefoon_12_characters", Sheet::algemeen, "v0018_telefoonnummer", std::string("+32212345678"), {}},
    {"telefoon_11_characters", Sheet::algemeen, "v0018_telefoonnummer", std::string("+3221234567"), {"minimaal 12 tekens"}},
    {"telefoon_as_number", Sheet::algemeen, "v0018_telefoonnummer", std::int64_t{32212345678}, {"moet een tekst zijn"}},
    {"nationaalnr_10_digits", Sheet::algemeen, "v0024_nationaalnr", std::string("0123456789"), {}},
    {"nationaalnr_as_number", Sheet::algemeen, "v0024_nationaalnr", std::int64_t{123456789}, {"moet een tekst zijn"}},
    {"nationaalnr_with_hyphen", Sheet::algemeen, "v0024_nationaalnr", std::string("01234-6789"),
     {"voldoet niet aan het patroon ^[0-9]*"}},
    {"nationaalnr_9_digits", Sheet::algemeen, "v0024_nationaalnr", std::string("012345678"),
     {"minimaal 10 tekens"}},
    // The e-mail pattern: a dot after the at sign, 44 characters at most.
    {"email_good", Sheet::algemeen, "v0023_emailadres", std::string("jan.peeters+loon@voorbeeld-firma.be"), {}},
    {"email_no_dot_after_at", Sheet::algemeen, "v0023_emailadres", std::string("jan@voorbeeld"),
     {"voldoet niet aan het patroon " + email_pattern}},
    {"email_two_at_signs", Sheet::algemeen, "v0023_emailadres", std::string("jan@x@voorbeeld.be"),
     {"voldoet niet aan het patroon " + email_pattern}},
    {"email_45_characters", Sheet::algemeen, "v0023_emailadres", text_of(36, "a") + "@firma.be", {"maximaal 44 tekens"}},
    {"email_44_characters", Sheet::algemeen, "v0023_emailadres", text_of(35, "a") + "@firma.be", {}},
    // The optional national number: any kind but a text is left alone.
    {"v0030_empty", Sheet::algemeen, "v0030_nationaalnummer", std::monostate{}, {}},
    {"v0030_11_digit_number", Sheet::algemeen, "v0030_nationaalnummer", std::int64_t{85010112345}, {}},
    {"v0030_11_digit_text", Sheet::algemeen, "v0030_nationaalnummer", std::string("85010112345"), {}},
    {"v0030_with_dots", Sheet::algemeen, "v0030_nationaalnummer", std::string("85.01.01-123.45"),
     {"maximaal 11 tekens", "voldoet niet aan het patroon ^[0-9]*"}},
    {"f2011_11_digit_number", Sheet::fiche, "f2011_nationaalnr", std::int64_t{85010112345}, {}},
    {"f2011_11_digit_text", Sheet::fiche, "f2011_nationaalnr", std::string("85010112345"), {}},
    {"f2011_hyphen_11_characters", Sheet::fiche, "f2011_nationaalnr", std::string("850101-1234"),
     {"voldoet niet aan het patroon ^[0-9]*"}},
    {"f2011_truth_value", Sheet::fiche, "f2011_nationaalnr", true, {}},
    {"f2011_date", Sheet::fiche, "f2011_nationaalnr", DateTime{1985, 1, 1}, {}},
    // Required fields; an empty text is a text of length 0, not an empty value.
    {"naam_empty", Sheet::fiche, "f2013_naam", std::monostate{}, {"verplicht veld"}},
    {"naam_empty_text", Sheet::fiche, "f2013_naam", std::string(""), {"minimaal 1 teken"}},
    {"naam_text_None", Sheet::fiche, "f2013_naam", std::string("None"), {}},
    {"landwoonplaats_empty", Sheet::fiche, "f2018_landwoonplaats", std::monostate{}, {"verplicht veld"}},
    {"landwoonplaats_150_as_text", Sheet::fiche, "f2018_landwoonplaats", std::string("150"), {"moet een getal zijn"}},
    {"birthplace_empty_text", Sheet::fiche, "f2105_birthplace", std::string(""), {"minimaal 1 teken"}},
    // Lengths count characters, not bytes.
    {"naam_41_accented", Sheet::fiche, "f2013_naam", text_of(41, "\xc3\xa9"), {}},
    {"naam_42_accented", Sheet::fiche, "f2013_naam", text_of(42, "\xc3\xa9"), {"maximaal 41 tekens"}},
    {"voornamen_15_with_emoji", Sheet::fiche, "f2114_voornamen", text_of(15, "\xf0\x9f\x98\x80"), {}},
    // Dates: a date cell passes whatever its format; a date typed as text does not.
    {"geboortedatum_date", Sheet::fiche, "f2012_geboortedatum", DateTime{1985, 2, 1}, {}},
    {"geboortedatum_as_text", Sheet::fiche, "f2012_geboortedatum", std::string("01/02/1985"), {"moet een datum zijn"}},
    // The public-sector flag.
    {"overheid_empty", Sheet::fiche, "f10_2041_overheidspersoneel", std::monostate{}, {}},
    {"overheid_0", Sheet::fiche, "f10_2041_overheidspersoneel", std::int64_t{0}, {}},
    {"overheid_1", Sheet::fiche, "f10_2041_overheidspersoneel", std::int64_t{1}, {}},
    {"overheid_1_0", Sheet::fiche, "f10_2041_overheidspersoneel", 1.0, {}},
    {"overheid_2", Sheet::fiche, "f10_2041_overheidspersoneel", std::int64_t{2}, {"waarde niet toegestaan (mogelijk: 0, 1)"}},
    {"overheid_true", Sheet::fiche, "f10_2041_overheidspersoneel", true, {"moet een getal zijn"}},
    {"overheid_false", Sheet::fiche, "f10_2041_overheidspersoneel", false, {"moet een getal zijn"}},
    // The benefit kinds.
    {"aard_A", Sheet::fiche, "f10_2099_aard", std::string("A"), {}},
    {"aard_BC", Sheet::fiche, "f10_2099_aard", std::string("BC"), {}},
    {"aard_L", Sheet::fiche, "f10_2099_aard", std::string("L"), {"voldoet niet aan het patroon ^[ABCDEFGHIJKZ]*"}},
    {"aard_lower_case", Sheet::fiche, "f10_2099_aard", std::string("a"), {"voldoet niet aan het patroon ^[ABCDEFGHIJKZ]*"}},
    {"aard_13_letters", Sheet::fiche, "f10_2099_aard", std::string("ABCDEFGHIJKZA"), {"maximaal 12 tekens"}},
    {"aard_number", Sheet::fiche, "f10_2099_aard", std::int64_t{1}, {"moet een tekst zijn"}},
    // Amounts: any number, decimals and negatives too; no text, no formula.
    {"amount_decimal", Sheet::fiche, "f10_2060_gewonebezoldiginge", 1234.56, {}},
    {"amount_negative", Sheet::fiche, "f10_2074_bedrijfsvoorheffing", std::int64_t{-5}, {}},
    {"amount_huge_but_fits", Sheet::fiche, "f10_2071_totalevergoeding", std::int64_t{int64_max / 100}, {}},
    {"amount_as_text", Sheet::fiche, "f10_2060_gewonebezoldiginge", std::string("1234,56"), {"moet een getal zijn"}},
    {"amount_formula", Sheet::fiche, "f10_2076_voordelenaardbedrag", std::string("=S4*0.1"), {"moet een getal zijn"}},
    // Our own limit: cents that do not fit a 64-bit integer would give a wrong total.
    {"amount_integer_overflow", Sheet::fiche, "f10_2071_totalevergoeding", std::int64_t{int64_max / 100 + 1}, {"bedrag te groot"}},
    {"amount_decimal_overflow", Sheet::fiche, "f10_2086_openbaargemeenschap", 1e17, {"bedrag te groot"}},
    {"amount_negative_overflow", Sheet::fiche, "f10_2088_andervervoermiddel", -1e17, {"bedrag te groot"}},
    {"amount_infinite", Sheet::fiche, "f10_2078_compensationamountwithoutstandards", infinity, {"bedrag te groot"}},
    {"amount_not_a_number", Sheet::fiche, "f10_2201_compensationwithdocuments", nan, {"geen geldig getal"}},
    {"amount_Y_overflow", Sheet::fiche, "f10_2200_compensationwithstandards", 1e300, {"bedrag te groot"}},
    {"km_decimal", Sheet::fiche, "f10_2058_km", 12.1, {}},
    {"km_largest_integer", Sheet::fiche, "f10_2058_km", std::int64_t{int64_max}, {}},
    {"km_overflow", Sheet::fiche, "f10_2058_km", 1e19, {"aantal km te groot"}},
    {"km_not_a_number", Sheet::fiche, "f10_2058_km", nan, {"geen geldig getal"}},
    // A field without a type accepts any kind; only a text meets its length.
    {"fiscaal_number", Sheet::fiche, "f10_2109_fiscaalidentificat", std::int64_t{123}, {}},
    {"fiscaal_21_characters", Sheet::fiche, "f10_2109_fiscaalidentificat", text_of(21, "X"), {"maximaal 20 tekens"}},
    // Characters XML cannot carry fail every text field, typed or not; tab, line feed,
    // carriage return and other characters pass.
    {"manual_line_break", Sheet::fiche, "f2015_adres", std::string("Kerkstraat 1\x0B" "bus 2"),
     {"bevat het onzichtbare teken U+000B, dat de aangifte niet kan bevatten (bv. een regeleinde uit een "
      "tekstverwerker): verwijder het of vervang het door een spatie"}},
    {"nul_in_typeless_field", Sheet::fiche, "f10_2109_fiscaalidentificat", std::string("TIN\0" "1", 5),
     {"bevat het onzichtbare teken U+0000, dat de aangifte niet kan bevatten (bv. een regeleinde uit een "
      "tekstverwerker): verwijder het of vervang het door een spatie"}},
    {"u_fffe_in_general_field", Sheet::algemeen, "v0014_naam", std::string("Firma \xEF\xBF\xBE"),
     {"bevat het onzichtbare teken U+FFFE, dat de aangifte niet kan bevatten (bv. een regeleinde uit een "
      "tekstverwerker): verwijder het of vervang het door een spatie"}},
    {"encoded_surrogate", Sheet::fiche, "f2013_naam", std::string("a\xED\xA0\x80"),
     {"bevat het onzichtbare teken U+D800, dat de aangifte niet kan bevatten (bv. een regeleinde uit een "
      "tekstverwerker): verwijder het of vervang het door een spatie"}},
    {"tab_line_feed_return_pass", Sheet::fiche, "f2015_adres", std::string("a\tb\nc\rd \xEF\xBF\xBD \xF0\x9F\x98\x80"), {}},
    // A time of day stored without a date reads on day zero but is no date.
    {"time_alone_is_no_date", Sheet::fiche, "f2012_geboortedatum", DateTime{1899, 12, 31, 10, 10, 10, 0, true, false},
     {"moet een datum zijn"}},
    {"time_alone_in_typeless_field", Sheet::fiche, "f10_2109_fiscaalidentificat",
     DateTime{1899, 12, 31, 10, 10, 10, 0, true, false}, {}},
};

class FieldRules : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldRules, GiveTheExpectedMessages) {
    const FieldCase& c = GetParam();
    const fields::RuleSet* rules = c.sheet == Sheet::algemeen ? validation::find_algemeen_rules(fields::income_year(2023), c.field_id)
                                                                  : validation::find_28110_rules(fields::income_year(2023), c.field_id);
    ASSERT_NE(rules, nullptr) << c.field_id;
    std::vector<std::string> messages;
    check_value(*rules, c.value, messages, carries);
    EXPECT_EQ(messages, c.messages);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, FieldRules, ::testing::ValuesIn(field_cases),
                         fixture::CaseName());

TEST(RuleTables, FicheTableFollowsTheColumnPositions) {
    const std::pair<std::size_t, std::string_view> columns[] = {
        {input::pos_f2011_nationaalnr, "f2011_nationaalnr"},
        {input::pos_f2013_naam, "f2013_naam"},
        {input::pos_f2114_voornamen, "f2114_voornamen"},
        {input::pos_f2015_adres, "f2015_adres"},
        {input::pos_f2016_postcodebelgisch, "f2016_postcodebelgisch"},
        {input::pos_f2017_gemeente, "f2017_gemeente"},
        {input::pos_f2018_landwoonplaats, "f2018_landwoonplaats"},
        {input::pos_f2012_geboortedatum, "f2012_geboortedatum"},
        {input::pos_f2105_birthplace, "f2105_birthplace"},
        {input::pos_f2112_buitenlandspostnummer, "f2112_buitenlandspostnummer"},
        {input::pos_f10_2109_fiscaalidentificat, "f10_2109_fiscaalidentificat"},
        {input::pos_f10_2055_datumvanindienstt, "f10_2055_datumvanindienstt"},
        {input::pos_f10_2056_datumvanvertrek, "f10_2056_datumvanvertrek"},
        {input::pos_f10_2041_overheidspersoneel, "f10_2041_overheidspersoneel"},
        {input::pos_f10_2058_km, "f10_2058_km"},
        {input::pos_f10_2071_totalevergoeding, "f10_2071_totalevergoeding"},
        {input::pos_f10_2086_openbaargemeenschap, "f10_2086_openbaargemeenschap"},
        {input::pos_f10_2088_andervervoermiddel, "f10_2088_andervervoermiddel"},
        {input::pos_f10_2060_gewonebezoldiginge, "f10_2060_gewonebezoldiginge"},
        {input::pos_f10_2074_bedrijfsvoorheffing, "f10_2074_bedrijfsvoorheffing"},
        {input::pos_f10_2099_aard, "f10_2099_aard"},
        {input::pos_f10_2076_voordelenaardbedrag, "f10_2076_voordelenaardbedrag"},
        {input::pos_f10_2078_compensationamountwithoutstandards, "f10_2078_compensationamountwithoutstandards"},
        {input::pos_f10_2201_compensationwithdocuments, "f10_2201_compensationwithdocuments"},
        {input::pos_f10_2200_compensationwithstandards, "f10_2200_compensationwithstandards"},
    };
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const auto& [index, field_id] = columns[i];
        EXPECT_EQ(index, i) << field_id << ": the columns A to Y are positions 0 to 24";
        const auto& of_2023 = fields::income_year(2023).schema_28110;
        EXPECT_EQ(of_2023[index].field_id, field_id) << index;
        EXPECT_EQ(of_2023[index].element->name, field_id) << index;
    }
    EXPECT_EQ(input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec, std::size(columns)) << "Z follows Y";
}

// Every year has columns A to Y, and Z only where it reads the bicycle's benefit; a column
// feeds its own element, named by its field identifier, except one that has no place in
// that year's declaration.
TEST(RuleTables, EveryYearsColumnsFeedTheirOwnElements) {
    for (const fields::IncomeYear& year : fields::income_years) {
        SCOPED_TRACE(year.year);
        const bool with_z =
            fixture::has_column(year.year, input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec);
        EXPECT_EQ(year.schema_28110.size(), with_z ? 26u : 25u);
        for (const fields::FicheField& field : year.schema_28110) {
            if (field.element == nullptr) {
                EXPECT_NE(field.rules.only_empty, nullptr) << field.field_id;
                continue;
            }
            EXPECT_EQ(field.element->name, field.field_id);
            EXPECT_EQ(field.rules.only_empty, nullptr) << field.field_id;
        }
    }
}

// C3 picks the year by value, as its rule compares it; anything else reads with the oldest
// year's columns while C3's rule refuses it. The rule takes exactly the catalogue's years.
TEST(IncomeYears, C3PicksTheYearItsRuleAccepts) {
    const std::pair<CellValue, int> cases[] = {
        {std::int64_t{2023}, 2023}, {std::int64_t{2024}, 2024}, {2024.0, 2024}, {2025.0, 2025},
        {std::int64_t{2022}, 2023}, {2024.5, 2023}, {std::string("2024"), 2023}, {CellValue{}, 2023},
    };
    for (const auto& [c3, year] : cases)
        EXPECT_EQ(fields::income_year_of(c3).year, year) << input::value_text(c3);

    const fields::RuleSet* c3_rules = validation::find_algemeen_rules(fields::income_years.front(), "v0002_inkomstenjaar");
    ASSERT_NE(c3_rules, nullptr);
    std::vector<double> accepted;
    for (const fields::AllowedValue& value : c3_rules->allowed) accepted.push_back(std::get<double>(value));
    std::vector<double> years;
    for (const fields::IncomeYear& year : fields::income_years) years.push_back(year.year);
    EXPECT_EQ(accepted, years) << "C3's allowed list and income_years name the same years";
}

// The columns a too long control total names: those of 2062 and 2077, then its own, each
// once. 2023's order is the one its report lines have always had.
TEST(IncomeYears, ControlTotalNamesEachColumnBehindItOnce) {
    using namespace input;
    const auto columns = [](int year) {
        const auto span = fields::income_year(year).totals.f10_2059_columns;
        return std::vector<std::size_t>(span.begin(), span.end());
    };
    EXPECT_EQ(columns(2023),
              (std::vector<std::size_t>{pos_f10_2060_gewonebezoldiginge, pos_f10_2076_voordelenaardbedrag,
                                        pos_f10_2086_openbaargemeenschap, pos_f10_2088_andervervoermiddel,
                                        pos_f10_2071_totalevergoeding, pos_f10_2074_bedrijfsvoorheffing,
                                        pos_f10_2078_compensationamountwithoutstandards}));
    const std::vector<std::size_t> from_2024{
        pos_f10_2060_gewonebezoldiginge,  pos_f10_2076_voordelenaardbedrag,
        pos_f10_2086_openbaargemeenschap, pos_f10_2088_andervervoermiddel,
        pos_f10_2071_totalevergoeding,    pos_f10_2208_benefitprovisionbicycleorspeedpedelec,
        pos_f10_2074_bedrijfsvoorheffing, pos_f10_2078_compensationamountwithoutstandards};
    EXPECT_EQ(columns(2024), from_2024);
    EXPECT_EQ(columns(2025), from_2024);
}

TEST(RuleTables, AllPatternsCompile) {
    // A pattern RE2 refuses would make every text of its field fail.
    auto expect_compiles = [](std::string_view field_id, const fields::RuleSet& rules) {
        if (!rules.regex) return;
        const RE2 regex(*rules.regex, RE2::Quiet);
        EXPECT_TRUE(regex.ok()) << field_id << ": " << *rules.regex;
    };
    for (const auto& year : fields::income_years) {
        for (const auto& field : fields::schema_algemeen(year)) expect_compiles(field.field_id, field.rules);
        for (const auto& field : year.schema_28110) expect_compiles(field.field_id, field.rules);
    }
}

TEST(RuleTables, PatternsMatchTheWholeText) {
    // The match covers the whole text although the pattern has no end anchor.
    EXPECT_TRUE(validation::matches_whole("^[0-9]{2}/[0-9]{2}/[0-9]{4}", "01/02/1985"));
    EXPECT_FALSE(validation::matches_whole("^[0-9]{2}/[0-9]{2}/[0-9]{4}", "01/02/19855"));
    EXPECT_FALSE(validation::matches_whole("^[0-9]*", "123a"));
}

TEST(RuleTables, LongestCellIsMatchedInLinearTime) {
    // A backtracking matcher needs time quadratic in the text for this address (every dot
    // is tried as the one after the domain); at the largest text a cell can hold (32,767
    // characters) a few hundred such cells would then take minutes, far past the test's
    // time-out; RE2 matches in linear time. How fast it is belongs to the benchmark.
    std::string address = "a@a";
    while (address.size() < 32766) address += ".a";
    address += "!";
    std::string digits(32767, '0');
    digits.back() = 'x';
    const auto* email_rules = validation::find_algemeen_rules(fields::income_year(2023), "v0023_emailadres");
    const auto* national_rules = validation::find_28110_rules(fields::income_year(2023), "f2011_nationaalnr");
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> messages;
        check_value(*email_rules, address, messages, carries);
        ASSERT_EQ(messages.size(), 2u);
        messages.clear();
        check_value(*national_rules, digits, messages, carries);
        ASSERT_EQ(messages.size(), 2u);
    }
}

}  // namespace
