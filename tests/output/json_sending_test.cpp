// The sending in JSON Lines: the worked example's lines whole, the keys that follow from the
// employee and never from the row, euros made exactly from the cents, the telephone's
// international form, and the characters a line cannot carry.
#include "output/json_sending.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "examples/worked_example.h"
#include "input/conversions.h"
#include "output/writer.h"
#include "tests/support/schema.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace {

using namespace input;  // CellValue, FicheRow, GeneralData and the position constants

// A year in JSON Lines shaped like the newest year of the catalogue.
const fields::IncomeYear& json_year() {
    static const fields::IncomeYear year = [] {
        const fields::IncomeYear& newest = fields::income_years.back();
        return fields::IncomeYear{2026, newest.schema_28110, newest.totals, fields::OutputFormat::json_lines};
    }();
    return year;
}

std::string sending_of(const GeneralData& general, const std::vector<FicheRow>& rows) {
    const fields::IncomeYear& year = json_year();
    const output::Writer& writer = output::writer_of(year);
    std::string out;
    writer.begin(out, general);
    output::FicheAmounts amounts;
    std::int64_t volgnr = 0;
    for (const FicheRow& row : rows) {
        EXPECT_TRUE(output::compute_fiche_amounts(year, row, amounts, false));
        writer.record(out, year, general, row, ++volgnr, amounts);
    }
    writer.end(out, general, {});
    return out;
}

// The contact and the employer, then each employee and its fiche: the zones of the filled
// cells only (never 2062, 2074, 2077 or 2059), amounts in euros, dates as YYYY-MM-DD, the
// nature letters as an array, the foreign employee known by the tax number; each line ends
// in CR LF and carries plain ASCII, as the administration's example does.
TEST(JsonSending, WorkedExampleGivesTheseLines) {
    const int like = fields::income_years.back().year;
    EXPECT_EQ(sending_of(examples::worked_general(like), examples::worked_rows(like)),
              R"({"$s":"urn:r:d:c:1","e":"lonen@lindeveld.be","k":"c:0412345678:1","l":"nl","ln":["Dienst Lonen"],"p":{"l":"+3232345678"}})" "\r\n"
              R"({"$s":"urn:r:d:o:1","a":{"c":"Antwerpen","l":"150","p":"2000","s":"Kerkstraat 12"},"i":{"cbein":"0412345678"},"k":"o:0412345678","n":{"nl":"Bakkerijgroep Lindeveld & Beukenhof Vzw"}})" "\r\n"
              R"({"$s":"urn:r:d:p:1","a":{"c":"Antwerpen","l":"150","p":"2000","s":"Molenstraat 5"},"bd":"1985-01-01","fn":["Els"],"i":{"ssin":"85010112345"},"k":"p:ssin:85010112345","ln":["Voorbeeld"]})" "\r\n"
              R"({"$s":"urn:f:d:2026:10:2","2060":32500.55,"2076":120.0,"2086":150.0,"2099":["A"],"2131":7250.1,"2207":231.25,"2226":13,"b":"p:ssin:85010112345","c":"c:0412345678:1","d":"o:0412345678","k":"f:2026:0412345678:1:ssin:85010112345"})" "\r\n"
              R"({"$s":"urn:r:d:p:1","a":{"c":"Rijsel","l":"111","p":"59000","s":"Rue de la Gare 8"},"bd":"1990-07-15","bp":"Brugge","fn":["Marc"],"i":{"tin":"TIN4477120"},"k":"p:tin:TIN4477120","ln":["Proefmans"]})" "\r\n"
              R"({"$s":"urn:f:d:2026:10:2","2041":"0","2055":"2023-03-01","2056":"2023-11-30","2060":21000.0,"2078":60.4,"2088":89.99,"2131":4321.5,"2200":10.0,"2201":25.5,"2208":75.5,"b":"p:tin:TIN4477120","c":"c:0412345678:1","d":"o:0412345678","k":"f:2026:0412345678:1:tin:TIN4477120"})" "\r\n");
}

// The administration's schemas take every line: the worked example's, and an employee known
// by name and birth date alone with every other kind of zone.
TEST(JsonSending, TheAdministrationsSchemasTakeEveryLine) {
    const int like = fields::income_years.back().year;
    std::vector<FicheRow> rows = examples::worked_rows(like);
    FicheRow by_name;
    by_name.rijnr = 6;
    by_name.values[pos_f2013_naam] = std::string("Van den Broeck-Lam\xC3\xA9");
    by_name.values[pos_f2114_voornamen] = std::string("Anne-Sophie");
    by_name.values[pos_f2015_adres] = std::string("Grote Markt 1 bus 3");
    by_name.values[pos_f2016_postcodebelgisch] = std::int64_t{9000};
    by_name.values[pos_f2017_gemeente] = std::string("Gent");
    by_name.values[pos_f2018_landwoonplaats] = std::int64_t{0};
    by_name.values[pos_f2012_geboortedatum] = DateTime{2001, 2, 28, 0, 0, 0, 0, false};
    by_name.values[pos_f2105_birthplace] = std::string("Gent");
    by_name.values[pos_f10_2041_overheidspersoneel] = std::int64_t{1};
    by_name.values[pos_f10_2058_km] = 7.2;
    by_name.values[pos_f10_2071_totalevergoeding] = 0.07;
    by_name.values[pos_f10_2099_aard] = std::string("BFHB");
    by_name.values[pos_f10_2076_voordelenaardbedrag] = 19.99;
    by_name.values[pos_f10_2060_gewonebezoldiginge] = 99999999999.99;
    rows.push_back(by_name);

    const fixture::TempFolder folder;
    const std::filesystem::path jsonl = folder.path() / "lonen.jsonl";
    fixture::write_file(jsonl, sending_of(examples::worked_general(like), rows));
    const std::optional<std::vector<std::string>> refusals = fixture::json_lines_refusals(jsonl);
    if (!refusals) GTEST_SKIP() << "no JSON Schema check here";
    EXPECT_EQ(*refusals, std::vector<std::string>{}) << fixture::read_file(jsonl);
}

// The same employee keeps the same keys wherever the row stands; another employee, employer
// or year gets others. The employee is known by the national number, else by the foreign
// tax number, else by the name, first names and birth date.
TEST(JsonSending, KeysFollowTheEmployeeNeverTheRow) {
    const fields::IncomeYear& year = json_year();
    const GeneralData employer = examples::worked_general(fields::income_years.back().year);
    const auto row_with = [](std::uint32_t rijnr, std::vector<std::pair<std::size_t, CellValue>> cells) {
        FicheRow row;
        row.rijnr = rijnr;
        row.values[pos_f2013_naam] = std::string("Peeters");
        row.values[pos_f2114_voornamen] = std::string("Els");
        for (auto& [column, value] : cells) row.values[column] = std::move(value);
        return row;
    };
    const CellValue born = DateTime{1985, 1, 1, 0, 0, 0, 0, false};
    const struct {
        const char* name;
        FicheRow row;
        const char* person;
    } cases[] = {
        {"national number, as a number", row_with(4, {{pos_f2011_nationaalnr, std::int64_t{85010112345}}}),
         "p:ssin:85010112345"},
        {"national number, as text, before the foreign tax number",
         row_with(9, {{pos_f2011_nationaalnr, std::string("85010112345")},
                      {pos_f10_2109_fiscaalidentificat, std::string("TIN4477120")}}),
         "p:ssin:85010112345"},
        {"born in 2000s, leading zero kept", row_with(4, {{pos_f2011_nationaalnr, std::int64_t{1010112345}}}),
         "p:ssin:01010112345"},
        {"foreign tax number", row_with(5, {{pos_f10_2109_fiscaalidentificat, std::string("TIN4477120")}}),
         "p:tin:TIN4477120"},
        {"name and birth date", row_with(6, {{pos_f2012_geboortedatum, born}}), "p:name:Peeters:Els:1985-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(output::person_key(c.row), c.person);
        const std::string fiche = output::fiche_key(year, employer, c.row);
        EXPECT_EQ(fiche, "f:2026:0412345678:1:" + std::string(c.person).substr(2));
        FicheRow moved = c.row;
        moved.rijnr += 1000;
        EXPECT_EQ(output::fiche_key(year, employer, moved), fiche) << "the row's place changed the key";
        GeneralData division = employer;
        division.a1007_division = std::int64_t{2};
        EXPECT_NE(output::fiche_key(year, division, c.row), fiche) << "another division, the same key";
    }
    EXPECT_EQ(output::organisation_key(employer), "o:0412345678");
    EXPECT_EQ(output::contact_key(employer), "c:0412345678:1");
}

TEST(JsonSending, TelephoneInTheInternationalForm) {
    const struct {
        const char* typed;
        std::optional<std::string> international;
    } cases[] = {
        {"03 234 56 78", "+3232345678"},      {"03/234.56.78", "+3232345678"},
        {"0032 3 234 56 78", "+3232345678"},  {"+32 3 234 56 78", "+3232345678"},
        {"0475 12 34 56", "+32475123456"},    {"+33 1 23 45 67 89", "+33123456789"},
        {"(03) 234-56-78", "+3232345678"},    {"234 56 78", std::nullopt},  // no prefix: of which country?
        {"03 234 56 78 ext. 5", std::nullopt}, {"+32 3", std::nullopt},     // too short
        {"", std::nullopt},                    {"0032 1234 5678 9012 34", std::nullopt},  // past 15 digits
        {"3+2 3 234 56 78", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(input::international_phone(c.typed), c.international) << c.typed;
}

// A line carries any character, escaped: only bytes that are no UTF-8 cannot be written.
TEST(JsonSending, OnlyWhatIsNoUtf8CannotBeCarried) {
    const struct {
        std::string text;
        std::optional<char32_t> refused;
    } cases[] = {
        {"Lindeveld & Beukenhof", std::nullopt},
        {"regel\vtwee", std::nullopt},  // a control character is escaped
        {"\xEF\xBF\xBF", std::nullopt},  // U+FFFF, which XML cannot carry
        {"caf\xE9", U'\xFFFD'},          // Latin-1, not UTF-8
        {"\xED\xA0\x80", U'\xD800'},    // an encoded surrogate
    };
    for (const auto& c : cases) {
        std::optional<char32_t> refused;
        if (const std::optional<fields::Uncarried> found = output::json_first_uncarried(c.text)) refused = found->code;
        EXPECT_EQ(refused, c.refused) << c.text;
    }
    // What a line carries it writes escaped, in plain ASCII.
    GeneralData general = examples::worked_general(fields::income_years.back().year);
    general.v0014_naam = std::string("B\xC3\xA9kkerij\vLindeveld");
    EXPECT_NE(sending_of(general, {}).find(R"("n":{"nl":"B\u00e9kkerij\u000bLindeveld"})"), std::string::npos);
}

}  // namespace
