/*
 * Checks the XML declaration built from general data and fiche rows, from the complete text down
 * to single amounts. The path under test runs from a row through compute_fiche_amounts, which
 * turns its values into cents and sums them, to append_fiche_record, which writes them, and
 * add_to_totals, which gathers them for the closing lines. Amounts must therefore be computed
 * before a record is written or counted. Rows start mostly from plain_row, so the values a test
 * sets itself explain its result. Two tests also read the debug log, which is opened and closed
 * around the computation.
 */
#include "output/xml_declaration.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "output/print_line.h"
#include "settings/debug_log.h"
#include "tests/support/income_years.h"
#include "tests/support/temp_folder.h"
#include "tests/support/line_end.h"
#include "tests/support/worked_example.h"
#include "tests/support/zip_fixture.h"

namespace {

using namespace input;  // CellValue, FicheRow, GeneralData and the position constants
using output::FicheAmounts;

// The income year for tests that do not compare years. Which columns are read and which elements
// are written depends on the year, so expected lines based on it hold for 2023.
const fields::IncomeYear& y2023 = fields::income_year(2023);

CellValue text(const char* t) { return CellValue{std::string{t}}; }
// Fixes the value as a 64-bit integer, so whole(0) is a whole number and not a double or a truth
// value.
CellValue whole(std::int64_t v) { return CellValue{v}; }

// The lines of `text` that lie between the first line equal to `from` and the next line
// equal to `to`, both excluded.
std::vector<std::string> lines_between(const std::string& text, const std::string& from,
                                       const std::string& to) {
    // Without a line equal to `from` the result is empty; without a later `to` it runs to the end
    // of the text. A wrong boundary therefore shows up as a failed comparison.
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line end stops at the end of the text; start then moves past the
        // size and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!inside) {
            inside = line == from;
        } else if (line == to) {
            return lines;
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

// A row that passes for its required texts and holds no amount.
FicheRow plain_row() {
    // The amount columns keep their default empty value, so a test sees just the amounts it adds.
    // The first name matters as well: amount_lines looks for the line with "Voornaam".
    FicheRow r;
    r.values[pos_f2013_naam] = text("Naam");
    r.values[pos_f2114_voornamen] = text("Voornaam");
    r.values[pos_f2015_adres] = text("Straat 1");
    r.values[pos_f2017_gemeente] = text("Gent");
    r.values[pos_f2018_landwoonplaats] = whole(150);
    return r;
}

TEST(Declaration, WorkedExampleGivesTheWholeText) {
    EXPECT_EQ(fixture::declaration_of(examples::worked_general(), examples::worked_rows()), fixture::worked_example_xml());
}

// With no rows the record count is already 2 in r8010 and 4 in r9011, and the sums are 0. Rows are
// counted on top of these starting values.
TEST(Declaration, WithoutDataRowsTheTotalsStartFromTheFixedCounts) {
    const std::string text = fixture::declaration_of(examples::worked_general(), {});
    EXPECT_NE(text.find("<Opgave32510>\n</Opgave32510>\n"), std::string::npos);
    const auto closing = lines_between(text, "</Opgaven>", "</Verzendingen>");
    const std::vector<std::string> expected = {
        "<r8002_inkomstenjaar>2023</r8002_inkomstenjaar>",
        "<r8005_registratienummer>0412345678</r8005_registratienummer>",
        "<r8007_division>1</r8007_division>",
        "<r8010_aantalrecords>2</r8010_aantalrecords>",
        "<r8011_controletotaal>0</r8011_controletotaal>",
        "<r8012_controletotaal>0</r8012_controletotaal>",
        "<r8013_totaalvoorheffingen>0</r8013_totaalvoorheffingen>",
        "</Aangifte>",
        "</Aangiften>",
        "<r9002_inkomstenjaar>2023</r9002_inkomstenjaar>",
        "<r9010_aantallogbestanden>3</r9010_aantallogbestanden>",
        "<r9011_totaalaantalrecords>4</r9011_totaalaantalrecords>",
        "<r9012_controletotaal>0</r9012_controletotaal>",
        "<r9013_controletotaal>0</r9013_controletotaal>",
        "<r9014_controletotaal>0</r9014_controletotaal>",
        "</Verzending>",
    };
    EXPECT_EQ(closing, expected);
    // Sixteen characters are the fifteen of the closing tag plus its line end, so nothing may
    // follow it.
    EXPECT_EQ(text.substr(text.size() - 16), "</Verzendingen>\n");
}

TEST(Declaration, SequenceNumbersAndCountsFollowTheRows) {
    // A hundred rows give 100 + 2 = 102 records in r8010 and 100 + 4 = 104 in r9011. The sequence
    // numbers 1 to 100 add up to 5050, which both r8011 and r9012 must show.
    const std::vector<FicheRow> hundred(100, plain_row());
    const std::string text = fixture::declaration_of(examples::worked_general(), hundred);
    EXPECT_NE(text.find("<r8010_aantalrecords>102</r8010_aantalrecords>"), std::string::npos);
    EXPECT_NE(text.find("<r8011_controletotaal>5050</r8011_controletotaal>"), std::string::npos);
    EXPECT_NE(text.find("<r9011_totaalaantalrecords>104</r9011_totaalaantalrecords>"),
              std::string::npos);
    EXPECT_NE(text.find("<r9012_controletotaal>5050</r9012_controletotaal>"), std::string::npos);
    // Number 100 present and 101 absent shows that numbering starts at 1 and rises by one for each
    // row.
    EXPECT_NE(text.find("<f2009_volgnummer>100</f2009_volgnummer>"), std::string::npos);
    EXPECT_EQ(text.find("<f2009_volgnummer>101</f2009_volgnummer>"), std::string::npos);
}

TEST(Declaration, EmployerNameIsCutByCharactersBeforeEscaping) {
    // With 27 letters in front, the next character is the 28th, the last that fits on the first
    // line. The cases vary what stands at that place and just after it.
    const std::string a27(27, 'a');
    const std::string e_acute = "\xc3\xa9";
    const struct {
        std::string name;
        std::string naamnl1;
        const char* naamnl2;  // nullptr: no a1012_naamnl2 line
    } cases[] = {
        {a27 + "b", a27 + "b", nullptr},
        {a27 + "bc", a27 + "b", "c"},
        {a27 + "b1234567890123", a27 + "b", "1234567890123"},
        // 28 characters but 29 bytes: still one line.
        {a27 + e_acute, a27 + e_acute, nullptr},
        // The é before the cut counts as one character.
        {e_acute + a27 + "xy", e_acute + a27, "xy"},
        // A two-byte character right after the cut is not split.
        {a27 + "b" + e_acute + "z", a27 + "b", "\xc3\xa9z"},
        // An "&" as 28th character: the escape stays whole in the first part.
        {a27 + "&<", a27 + "&amp;", "&lt;"},
    };
    for (const auto& c : cases) {
        GeneralData g = examples::worked_general();
        g.v0014_naam = CellValue{c.name};
        const std::string text = fixture::declaration_of(g, {});
        // The list holds the complete run of lines between the two neighbours, so a second name
        // line that should not be there fails the comparison too.
        std::vector<std::string> expected = {
            "<a1007_division>1</a1007_division>",
            std::string("<a1011_naamnl1>") + c.naamnl1 + "</a1011_naamnl1>"};
        if (c.naamnl2 != nullptr)
            expected.push_back(std::string("<a1012_naamnl2>") + c.naamnl2 + "</a1012_naamnl2>");
        EXPECT_EQ(lines_between(text, "<a1005_registratienummer>0412345678</a1005_registratienummer>",
                                "<a1013_adresnl>Kerkstraat 12</a1013_adresnl>"),
                  expected)
            << c.name;
        // The cut applies to the a1011 and a1012 elements. The v0014 element still carries the
        // whole name, escaped but not split.
        std::string whole_name;
        output::append_escaped(whole_name, c.name);
        EXPECT_NE(text.find("<v0014_naam>" + whole_name + "</v0014_naam>"), std::string::npos);
    }
}

TEST(Declaration, OptionalNationalNumberComesBeforeAangiften) {
    GeneralData g = examples::worked_general();
    // A date in a field meant for a number is no error here; it is written in its value text, with
    // the time.
    g.v0030_nationaalnummer = CellValue{DateTime{2023, 1, 5, 0, 0, 0, 0, true}};
    EXPECT_EQ(lines_between(fixture::declaration_of(g, {}), "<v0028_landwoonplaats>0</v0028_landwoonplaats>",
                            "<Aangifte>"),
              (std::vector<std::string>{
                  "<v0030_nationaalnummer>2023-01-05 00:00:00</v0030_nationaalnummer>",
                  "<Aangiften>"}));
    // The text "None" counts as not filled, so the element is left out altogether instead of being
    // written empty.
    g.v0030_nationaalnummer = text("None");
    EXPECT_EQ(fixture::declaration_of(g, {}).find("v0030"), std::string::npos);
}

TEST(Declaration, EscapesOnlyAmpersandAndAngleBrackets) {
    std::string out;
    // Text that already looks escaped gets no special treatment: the "&" of "&amp;" is escaped
    // again and gives "&amp;amp;". Quotes, the two-byte character, the line end and trailing
    // spaces pass through unchanged.
    output::append_escaped(out, "a<b>c&d \"e\" 'f' \xc3\xa9 &amp;\n  ");
    EXPECT_EQ(out, "a&lt;b&gt;c&amp;d \"e\" 'f' \xc3\xa9 &amp;amp;\n  ");
}

// The amount elements of one record, in record order.
std::vector<std::string> amount_lines(const FicheRow& row, FicheAmounts* amounts_out = nullptr) {
    // Runs both steps for 2023: the amounts are computed first, because the record takes its
    // totals from them.
    FicheAmounts amounts;
    EXPECT_TRUE(output::compute_fiche_amounts(y2023, row, amounts));
    if (amounts_out != nullptr) *amounts_out = amounts;
    std::string out;
    output::append_fiche_record(out, y2023, examples::worked_general(), row, 1, amounts);
    // The first name is the last line before the amounts, so the cut depends on the row still
    // having the first name from plain_row.
    return lines_between(out, "<f2114_voornamen>Voornaam</f2114_voornamen>", "</Fiche28110>");
}

TEST(FicheRecord, AmountsAndTheirTotals) {
    // No amount at all: the three totals read 0 and nothing else is written.
    EXPECT_EQ(amount_lines(plain_row()),
              (std::vector<std::string>{"<f10_2059_totaalcontrole>0</f10_2059_totaalcontrole>",
                                        "<f10_2062_totaal>0</f10_2062_totaal>",
                                        "<f10_2077_totaal>0</f10_2077_totaal>"}));

    // Remuneration counts twice in the control total, the withholding tax once.
    FicheRow row = plain_row();
    // Amounts are written in cents: 1000.00 becomes 100000 and 250.00 becomes 25000. The control
    // total is 100000 for the remuneration, 100000 again through total 2062, and 25000 for the
    // tax, together 225000. The tax also appears a second time as the employer's element 2131.
    row.values[pos_f10_2060_gewonebezoldiginge] = CellValue{1000.00};
    row.values[pos_f10_2074_bedrijfsvoorheffing] = CellValue{250.00};
    EXPECT_EQ(amount_lines(row),
              (std::vector<std::string>{
                  "<f10_2059_totaalcontrole>225000</f10_2059_totaalcontrole>",
                  "<f10_2060_gewonebezoldiginge>100000</f10_2060_gewonebezoldiginge>",
                  "<f10_2062_totaal>100000</f10_2062_totaal>",
                  "<f10_2074_bedrijfsvoorheffing>25000</f10_2074_bedrijfsvoorheffing>",
                  "<f10_2077_totaal>0</f10_2077_totaal>",
                  "<f10_2131_bedrijfsvoorheffingvanwerkgever>25000</f10_2131_bedrijfsvoorheffingvanwerkgever>"}));

    // A 0 is filled and written; X and Y stay out of every total.
    FicheRow zeros = plain_row();
    zeros.values[pos_f10_2071_totalevergoeding] = whole(0);
    // Set in the reverse order of the output: the record follows its own element order, 2200
    // before 2201, with 5.0 and 7.0 written as 500 and 700.
    zeros.values[pos_f10_2201_compensationwithdocuments] = CellValue{5.0};
    zeros.values[pos_f10_2200_compensationwithstandards] = CellValue{7.0};
    // "None" as text is not filled, so no 2086 line may appear, while the 0 in 2071 above does get
    // its line.
    zeros.values[pos_f10_2086_openbaargemeenschap] = text("None");
    EXPECT_EQ(amount_lines(zeros),
              (std::vector<std::string>{
                  "<f10_2059_totaalcontrole>0</f10_2059_totaalcontrole>",
                  "<f10_2062_totaal>0</f10_2062_totaal>",
                  "<f10_2071_totalevergoeding>0</f10_2071_totalevergoeding>",
                  "<f10_2077_totaal>0</f10_2077_totaal>",
                  "<f10_2200_compensationwithstandards>700</f10_2200_compensationwithstandards>",
                  "<f10_2201_compensationwithdocuments>500</f10_2201_compensationwithdocuments>"}));
}

// The bicycle's columns and the transport total by year, on one row with kilometres (O),
// the bicycle's allowance (P), public transport (Q) and the bicycle's benefit (Z).
TEST(FicheRecord, EachYearWritesItsOwnBicycleZonesAndTotals) {
    // In cents the inputs are 15000 for Q, 23125 for P and 7550 for Z. The 12.5 kilometres round
    // up to 13; 2023 writes them as 2058, 2024 leaves them out and 2025 writes them as 2226.
    FicheRow row = plain_row();
    row.values[pos_f10_2086_openbaargemeenschap] = whole(150);
    row.values[pos_f10_2071_totalevergoeding] = CellValue{231.25};
    row.values[pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = CellValue{75.5};
    row.values[pos_f10_2058_km] = CellValue{12.5};
    struct Case {
        int year;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 2023 never reads Z; P counts in the control total directly: 15000 * 2 + 23125.
        {2023,
         {"<f10_2058_km>13</f10_2058_km>", "<f10_2059_totaalcontrole>53125</f10_2059_totaalcontrole>",
          "<f10_2062_totaal>0</f10_2062_totaal>", "<f10_2071_totalevergoeding>23125</f10_2071_totalevergoeding>",
          "<f10_2077_totaal>15000</f10_2077_totaal>",
          "<f10_2086_openbaargemeenschap>15000</f10_2086_openbaargemeenschap>"}},
        // From 2024 P and Z reach the control total through 2077: 15000 + 23125 + 7550, then Q once more.
        {2024,
         {"<f10_2059_totaalcontrole>60675</f10_2059_totaalcontrole>", "<f10_2062_totaal>0</f10_2062_totaal>",
          "<f10_2077_totaal>45675</f10_2077_totaal>",
          "<f10_2086_openbaargemeenschap>15000</f10_2086_openbaargemeenschap>",
          "<f10_2207_travelbicycleorspeedpedelec>23125</f10_2207_travelbicycleorspeedpedelec>",
          "<f10_2208_benefitprovisionbicycleorspeedpedelec>7550</f10_2208_benefitprovisionbicycleorspeedpedelec>"}},
        {2025,
         {"<f10_2059_totaalcontrole>60675</f10_2059_totaalcontrole>", "<f10_2062_totaal>0</f10_2062_totaal>",
          "<f10_2077_totaal>45675</f10_2077_totaal>",
          "<f10_2086_openbaargemeenschap>15000</f10_2086_openbaargemeenschap>",
          "<f10_2207_travelbicycleorspeedpedelec>23125</f10_2207_travelbicycleorspeedpedelec>",
          "<f10_2208_benefitprovisionbicycleorspeedpedelec>7550</f10_2208_benefitprovisionbicycleorspeedpedelec>",
          "<f10_2226_kmzone2207>13</f10_2226_kmzone2207>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const fields::IncomeYear& year = fields::income_year(c.year);
        // A copy for each year, because Z may be cleared below. 2023 comes first, and clearing the
        // shared row would take Z away from 2024 and 2025.
        FicheRow read = row;
        // A year without Z never reads it.
        if (!fixture::has_column(c.year, pos_f10_2208_benefitprovisionbicycleorspeedpedelec))
            read.values[pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = CellValue{};
        FicheAmounts amounts;
        ASSERT_TRUE(output::compute_fiche_amounts(year, read, amounts));
        std::string out;
        // The general data is asked for the same year, so the record is not built from data of one
        // year and zones of another.
        output::append_fiche_record(out, year, examples::worked_general(c.year), read, 1, amounts);
        std::vector<std::string> lines = lines_between(out, "<f2114_voornamen>Voornaam</f2114_voornamen>",
                                                       "</Fiche28110>");
        EXPECT_EQ(lines, c.lines);
    }
}

// From 2024 the debug log names the bicycle's allowance after its new zone, and Z is
// converted last.
TEST(FicheRecord, DebugLinesNameTheYearsZones) {
    FicheRow row = plain_row();
    // P gives 500 cents and Z 600, so the log shows the order of conversion, and total 2077 is
    // 1100. The other amounts are empty and add no conversion line.
    row.values[pos_f10_2071_totalevergoeding] = whole(5);                        // P
    row.values[pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = whole(6);   // Z
    const fixture::TempFolder folder_owner("declaration_log_2024");
    const auto log = folder_owner.path() / "log.txt";
    // The log is opened without a handle being passed on, so the computation writes to shared
    // state. It is closed again before the file is read.
    ASSERT_TRUE(settings::open_debug_log(log, "DEBUG"));
    FicheAmounts amounts;
    const bool fits = output::compute_fiche_amounts(fields::income_year(2024), row, amounts);
    settings::close_debug_log();
    EXPECT_TRUE(fits);
    EXPECT_EQ(fixture::read_file(log),
              fixture::platform_lines("DEBUG:root:getDecimalInt --> 500\n"
                                      "DEBUG:root:getDecimalInt --> 600\n"
                                      "DEBUG:root:rek_f10_2086_openbaargemeenschap 0\n"
                                      "DEBUG:root:rek_f10_2088_andervervoermiddel 0\n"
                                      "DEBUG:root:rek_f10_2077_totaal 1100\n"
                                      "DEBUG:root:rek_f10_2077_totaal 1100\n"
                                      "DEBUG:root:rek_f10_2207_travelbicycleorspeedpedelec 500\n"
                                      "DEBUG:root:rek_f10_2086_openbaargemeenschap 0\n"));
}

TEST(FicheRecord, TypelessFieldsShowADateAsItsValueTextAndNoneIsNotFilled) {
    // Each field set here tests a different rule for writing a value, and the record is searched
    // for one line at a time, so their order plays no part.
    FicheRow row = plain_row();
    row.values[pos_f10_2109_fiscaalidentificat] = CellValue{DateTime{2023, 1, 5, 13, 4, 5, 120000, true}};
    row.values[pos_f2105_birthplace] = text("None");
    // Ten digits are padded with a zero in front to eleven: 5010112345 becomes 05010112345. A
    // number read from a sheet has lost such a leading zero.
    row.values[pos_f2011_nationaalnr] = whole(5010112345);
    // Kilometres are rounded up, not to the nearest: 12.01 already gives 13.
    row.values[pos_f10_2058_km] = CellValue{12.01};
    // The leading space and the line end inside the text must survive; the closing tag therefore
    // lands on the next line.
    row.values[pos_f2015_adres] = text(" <Straat> & \"1\"\n");
    FicheAmounts amounts;
    ASSERT_TRUE(output::compute_fiche_amounts(y2023, row, amounts));
    std::string out;
    // The sequence number is whatever the caller passes, here 7, and not something derived from
    // the row.
    output::append_fiche_record(out, y2023, examples::worked_general(), row, 7, amounts);
    EXPECT_NE(out.find("<f10_2109_fiscaalidentificat>2023-01-05 13:04:05.120000</f10_2109_fiscaalidentificat>\n"),
              std::string::npos);
    EXPECT_EQ(out.find("f2105_birthplace"), std::string::npos);
    EXPECT_NE(out.find("<f2011_nationaalnr>05010112345</f2011_nationaalnr>\n"), std::string::npos);
    EXPECT_NE(out.find("<f10_2058_km>13</f10_2058_km>\n"), std::string::npos);
    EXPECT_NE(out.find("<f2015_adres> &lt;Straat&gt; &amp; \"1\"\n</f2015_adres>\n"), std::string::npos);
    EXPECT_NE(out.find("<f2009_volgnummer>7</f2009_volgnummer>\n"), std::string::npos);
}

TEST(ControlTotals, WithholdingTaxCountsOnlyWhenFilled) {
    // Three cases of the tax: 12.5 gives 1250 cents, a filled 0 gives nothing to add, and an empty
    // cell goes with a remuneration of 10.
    FicheRow with_tax = plain_row();
    with_tax.values[pos_f10_2074_bedrijfsvoorheffing] = CellValue{12.5};
    FicheRow zero_tax = plain_row();
    zero_tax.values[pos_f10_2074_bedrijfsvoorheffing] = whole(0);
    FicheRow no_tax = plain_row();
    no_tax.values[pos_f10_2060_gewonebezoldiginge] = whole(10);

    output::ControlTotals totals;
    std::int64_t volgnr = 0;
    // Four passes over three rows, with with_tax used twice. The sequence numbers give 1 + 2 + 3 +
    // 4 = 10, and the tax gives 1250 + 1250 = 2500.
    for (const FicheRow* row : {&with_tax, &no_tax, &zero_tax, &with_tax}) {
        FicheAmounts amounts;
        ASSERT_TRUE(output::compute_fiche_amounts(y2023, *row, amounts));
        ASSERT_TRUE(output::add_to_totals(totals, ++volgnr, amounts));
    }
    EXPECT_EQ(totals.n, 4);
    EXPECT_EQ(totals.r8011_controletotaal, 10);
    // The 2000 comes from the row without tax: 10 is 1000 cents, and remuneration counts twice in
    // the control total.
    EXPECT_EQ(totals.r8012_controletotaal, 1250 + 2000 + 0 + 1250);
    EXPECT_EQ(totals.r8013_totaalvoorheffingen, 2500);
}

TEST(ControlTotals, OverflowIsReportedAndLeavesTheTotalsAlone) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    FicheRow row = plain_row();
    // Dividing by 100 rounds down, so the amount in cents stays within 64 bits. It is the second
    // count in the control total that goes over the limit and makes the computation return false.
    row.values[pos_f10_2060_gewonebezoldiginge] = whole(max / 100);  // fits alone, not twice
    FicheAmounts amounts;
    EXPECT_FALSE(output::compute_fiche_amounts(y2023, row, amounts));

    FicheAmounts big;
    // The amounts are filled in by hand to reach the sum directly. The first addition to zero
    // gives max - 5, and adding the same again would overflow.
    big.rek_f10_2059_totaalcontrole = max - 5;
    output::ControlTotals totals;
    ASSERT_TRUE(output::add_to_totals(totals, 1, big));
    // After the refused addition the count, the sum of sequence numbers and the control total must
    // equal this copy. A row is added whole or not at all; r8011 stays 1 and does not become 3.
    const output::ControlTotals before = totals;
    EXPECT_FALSE(output::add_to_totals(totals, 2, big));
    EXPECT_EQ(totals.n, before.n);
    EXPECT_EQ(totals.r8011_controletotaal, before.r8011_controletotaal);
    EXPECT_EQ(totals.r8012_controletotaal, before.r8012_controletotaal);

    FicheAmounts negative;
    // The lower limit is tested through the tax sum: the minimum fits once on top of zero, and a
    // second time falls below the range. The flag must be set as well, since the tax counts when
    // it is filled.
    negative.cents[pos_f10_2074_bedrijfsvoorheffing] = std::numeric_limits<std::int64_t>::min();
    negative.bedrijfsvoorheffing_filled = true;
    output::ControlTotals low;
    ASSERT_TRUE(output::add_to_totals(low, 1, negative));
    EXPECT_FALSE(output::add_to_totals(low, 2, negative));
}

TEST(FicheRecord, DebugLinesFollowTheConversionOrder) {
    FicheRow row = plain_row();
    row.values[pos_f10_2060_gewonebezoldiginge] = whole(1);       // S
    row.values[pos_f10_2076_voordelenaardbedrag] = whole(2);      // V
    row.values[pos_f10_2086_openbaargemeenschap] = whole(3);      // Q
    row.values[pos_f10_2088_andervervoermiddel] = whole(4);       // R
    row.values[pos_f10_2071_totalevergoeding] = whole(5);         // P
    row.values[pos_f10_2074_bedrijfsvoorheffing] = whole(6);      // T
    row.values[pos_f10_2078_compensationamountwithoutstandards] = whole(7);  // W
    row.values[pos_f10_2200_compensationwithstandards] = whole(8);  // Y
    row.values[pos_f10_2201_compensationwithdocuments] = whole(9);  // X

    const fixture::TempFolder folder_owner("declaration_log");
    const std::filesystem::path& folder = folder_owner.path();
    const auto log = folder / "log.txt";
    ASSERT_TRUE(settings::open_debug_log(log, "DEBUG"));
    FicheAmounts amounts;
    // The result is kept and checked after the log is closed. The last lines of the log are sums
    // and not conversions: 2077 is 300 + 400 = 700 and is logged twice.
    const bool fits = output::compute_fiche_amounts(y2023, row, amounts);
    settings::close_debug_log();
    EXPECT_TRUE(fits);
    EXPECT_EQ(fixture::read_file(log),
              fixture::platform_lines(
                  "DEBUG:root:getDecimalInt --> 100\n"
                  "DEBUG:root:getDecimalInt --> 200\n"
                  "DEBUG:root:getDecimalInt --> 300\n"
                  "DEBUG:root:getDecimalInt --> 400\n"
                  "DEBUG:root:getDecimalInt --> 500\n"
                  "DEBUG:root:getDecimalInt --> 600\n"
                  "DEBUG:root:getDecimalInt --> 700\n"
                  "DEBUG:root:getDecimalInt --> 300\n"
                  "DEBUG:root:getDecimalInt --> 400\n"
                  "DEBUG:root:getDecimalInt --> 800\n"
                  "DEBUG:root:getDecimalInt --> 900\n"
                  "DEBUG:root:rek_f10_2086_openbaargemeenschap 300\n"
                  "DEBUG:root:rek_f10_2088_andervervoermiddel 400\n"
                  "DEBUG:root:rek_f10_2077_totaal 700\n"
                  "DEBUG:root:rek_f10_2077_totaal 700\n"
                  "DEBUG:root:rek_f10_2071_totalevergoeding 500\n"
                  "DEBUG:root:rek_f10_2086_openbaargemeenschap 300\n"));
}

}  // namespace

namespace {

// The outputs are built beside the checks, so any row reaches them, also one the checks
// refuse: a value of every kind, and numbers without cents or kilometres in an int64, in
// every column of a year. Each gives a whole record and a whole line, an amount without
// cents showing 0.
TEST(FicheRecord, AnyRowGivesARecordAndAPrintLine) {
    // None of these gives an amount in cents: texts, a truth value and a date are not numbers,
    // infinity and NaN have no whole value, and 1e300 and the smallest integer go out of range
    // when turned into cents.
    const CellValue odd[] = {
        text("veel"), text("<&>\r\n"), CellValue{true}, CellValue{DateTime{9999, 12, 31, 23, 59, 59, 0, true}},
        CellValue{std::numeric_limits<double>::infinity()}, CellValue{-std::numeric_limits<double>::infinity()},
        CellValue{std::numeric_limits<double>::quiet_NaN()}, CellValue{1e300}, CellValue{-1e300},
        whole(std::numeric_limits<std::int64_t>::min()),
    };
    for (const fields::IncomeYear& year : fields::income_years) {
        if (year.format != fields::OutputFormat::belcotax_xml) continue;  // the sending's own test has its rows
        for (const CellValue& value : odd) {
            // Names the year and the value in a failure message, since the same checks run for
            // many combinations.
            SCOPED_TRACE(std::to_string(year.year) + ": every column " + input::value_text(value));
            FicheRow row;
            row.rijnr = 4;
            // The value also goes into the required texts and into columns this year does not
            // read, so the writers meet it in places where the checks would refuse it.
            row.values.fill(value);
            // Whether the computation succeeds is left out of the test, because an overflow may be
            // reported here. The amounts must still be usable for both outputs afterwards.
            FicheAmounts amounts;
            (void)output::compute_fiche_amounts(year, row, amounts);
            std::string record;
            output::append_fiche_record(record, year, examples::worked_general(year.year), row, 1, amounts);
            // Searching backwards from position 0 can match at the start alone, so this asks
            // whether the record begins with its opening tag.
            EXPECT_EQ(record.rfind("<Fiche28110>\n", 0), 0u) << record;
            EXPECT_TRUE(record.ends_with("</Fiche28110>\n")) << record;
            // The cell is filled, so its element must be written, but the value has no cents and
            // the amount reads 0.
            EXPECT_NE(record.find("<f10_2060_gewonebezoldiginge>0</f10_2060_gewonebezoldiginge>"), std::string::npos)
                << record;
            // The print line starts from init_lijn and is then filled from the same row and
            // amounts as the record. The sequence number 1 must arrive in its column whatever the
            // row holds.
            output::Lijn lijn = output::init_lijn();
            output::fill_lijn(lijn, year, examples::worked_general(year.year), row, 1, amounts);
            EXPECT_EQ(input::value_text(lijn[output::pos_lijn_lijn_volgnr]), "1");
        }
    }
}

}  // namespace
