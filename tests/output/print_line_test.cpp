// The print line: the 34 slots of each fiche, with their kinds, and that nothing of one
// fiche reaches the next fiche's line.
#include "output/print_line.h"

#include "tests/support/income_years.h"
#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using input::CellValue;
using input::DateTime;
using input::FicheRow;
using input::GeneralData;
using output::FicheAmounts;
using output::Lijn;

// The explicit `std::string` settles the kind as text, so the value does not depend on how
// `CellValue` would convert a bare character pointer.
CellValue text(const char* t) { return CellValue{std::string{t}}; }
// The 64-bit parameter turns a literal such as 13 into the integer kind. That matters because the
// comparisons look at the kind as well as the number.
CellValue whole(std::int64_t v) { return CellValue{v}; }
// Midnight on the given day. A case that needs a time of day builds its own `DateTime`.
CellValue date(int y, int m, int d) { return CellValue{DateTime{y, m, d, 0, 0, 0, 0, true}}; }
// A text of length zero, which is a filled value of the text kind. It is not equal to `no_value`,
// which holds no text at all, and `shown` keeps the two apart.
const CellValue empty_text = text("");
const CellValue no_value = CellValue{};

// Kind and value text side by side, so a failing slot shows both.
std::string shown(const CellValue& value) {
    // Indexed by `value.index()`, so the names must stay in the order of the alternatives of
    // `CellValue`, and a new alternative needs a name here or the lookup runs past the array.
    static const char* const kinds[] = {"empty", "integer", "decimal", "text", "truth value", "date-time"};
    return std::string(kinds[value.index()]) + " \"" + input::value_text(value) + "\"";
}

// Builds a row with just the named cells set; the other columns stay as a new `FicheRow` has them.
// The list is taken by value so its cells can be moved out.
FicheRow row_of(std::uint32_t rijnr, std::vector<std::pair<std::size_t, CellValue>> cells) {
    FicheRow row;
    row.rijnr = rijnr;
    // Cells are assigned in list order, so if a column is named twice the last one wins.
    for (auto& [column, value] : cells) row.values[column] = std::move(value);
    return row;
}

// The two data rows of the worked example.
FicheAmounts amounts_of(const FicheRow& row, const fields::IncomeYear& year = fields::income_year(2023)) {
    // The amounts must be computed for the same year as the line they go into. The default of 2023
    // suits the 34-slot tests; a test of another year has to pass its own.
    FicheAmounts amounts;
    // A failure is recorded but does not stop the test, so wrong totals further down may only be
    // the consequence of this one.
    EXPECT_TRUE(output::compute_fiche_amounts(year, row, amounts));
    return amounts;
}

// The 34 slots of a 2023 line.
void expect_line(const Lijn& actual, const Lijn& expected) {
    // Stops at the length of a 2023 line. The expected lists give 34 values, while a `Lijn` also
    // has room for the slot that 2024 adds, for which they hold nothing to compare.
    for (std::size_t slot = 0; slot < output::lijn_length(fields::income_year(2023)); ++slot)
        EXPECT_EQ(shown(actual[slot]), shown(expected[slot])) << "slot " << slot;
}

TEST(PrintLine, StartsWithAnEmptyTextInEverySlot) {
    const Lijn lijn = output::init_lijn();
    // Goes over the whole `Lijn`, including the slot that a 2023 line does not use.
    for (const CellValue& value : lijn) EXPECT_EQ(shown(value), shown(empty_text));
}

// Both lines are filled into the same Lijn, as the run does: the second fiche (a foreign
// address after a Belgian one) must show nothing of the first.
TEST(PrintLine, WorkedExampleGivesTheseTwoLines) {
    const GeneralData general = examples::worked_general();
    const FicheRow row4 = examples::worked_rows()[0];
    const FicheRow row5 = examples::worked_rows()[1];
    Lijn lijn = output::init_lijn();

    // Row 4 goes first because it fills slots that row 5 leaves empty, such as the national number
    // (7), the kilometres (21) and the benefit codes (27).
    output::fill_lijn(lijn, fields::income_year(2023), general, row4, 1, amounts_of(row4));
    // Slot 32 is 32500.55 + 120 = 32620.55. Slot 33 is the decimal 150.0 although the amount it
    // comes from, in slot 23, is the integer 150: totals are decimals, single amounts keep the
    // kind they were entered in.
    expect_line(lijn, Lijn{
        text("Bakkerijgroep Lindeveld & Beukenhof Vzw"), text("Kerkstraat 12"), whole(2000), text("Antwerpen"),
        text("0412345678"), whole(1),
        whole(1),                                                    // 6: sequence number
        text("85010112345"), text("Voorbeeld"), text("Els"), text("Molenstraat 5"),  // 7-10
        whole(2000), text("Antwerpen"), whole(150), text("01-01-1985"),              // 11-14
        empty_text, empty_text, empty_text, empty_text, empty_text,                 // 15-19
        text("0"), whole(13), CellValue{231.25}, whole(150), empty_text,            // 20-24
        CellValue{32500.55}, CellValue{7250.1}, text("A"), whole(120),              // 25-28
        empty_text, empty_text, empty_text,                                         // 29-31
        CellValue{32620.55}, CellValue{150.0}});                                    // 32-33

    // No new `init_lijn` before this call. Clearing what row 4 left behind is up to `fill_lijn`,
    // and a fresh line here would hide a slot it forgets.
    output::fill_lijn(lijn, fields::income_year(2023), general, row5, 2, amounts_of(row5));
    // Slot 20 is the integer 0 from a filled cell, where the first line has the text "0" for an
    // empty one. Slot 25 keeps the integer 21000, while the total in slot 32 is the decimal
    // 21000.0.
    expect_line(lijn, Lijn{
        text("Bakkerijgroep Lindeveld & Beukenhof Vzw"), text("Kerkstraat 12"), whole(2000), text("Antwerpen"),
        text("0412345678"), whole(1),
        whole(2),
        empty_text, text("Proefmans"), text("Marc"), text("Rue de la Gare 8"),
        empty_text, text("Rijsel"), whole(111), text("15-07-1990"),
        text("Brugge"), text("59000"), text("TIN4477120"), text("01-03-2023"), text("30-11-2023"),
        whole(0), empty_text, empty_text, empty_text, CellValue{89.99},
        whole(21000), CellValue{4321.5}, empty_text, empty_text,
        CellValue{60.4}, CellValue{25.5}, whole(10),
        CellValue{21000.0}, CellValue{89.99}});
}

// One slot per case, from a plain row with the named cells set.
TEST(PrintLine, SlotEdgeCases) {
    using namespace input;
    using namespace output;
    struct Case {
        const char* what;
        // The row's only filled cells; they feed both the computed amounts and the line.
        std::vector<std::pair<std::size_t, CellValue>> cells;
        std::size_t slot;
        // Compared with its kind, so `whole(0)`, `text("0")` and `empty_text` are three different
        // outcomes.
        CellValue expected;
    };
    // Zero is treated in two ways: an amount entered as 0 fills its own slot, but a line total of
    // 100 - 100 = 0 cents leaves its slot an empty text. A national number stored as the integer
    // 1010112345 gets its leading zero back, giving the 11 digits 01010112345.
    const std::vector<Case> cases = {
        {"no date of entry", {}, pos_lijn_f10_2055_datumvanindienstt, empty_text},
        {"no date of leaving", {}, pos_lijn_f10_2056_datumvanvertrek, empty_text},
        {"date of leaving", {{pos_f10_2056_datumvanvertrek, date(2023, 11, 30)}}, pos_lijn_f10_2056_datumvanvertrek, text("30-11-2023")},
        {"birth date with a time of day is a date text",
         {{pos_f2012_geboortedatum, CellValue{DateTime{1985, 3, 7, 15, 45, 0, 0, true}}}}, pos_lijn_f2012_geboortedatum, text("07-03-1985")},
        {"foreign address: no Belgian postcode", {{pos_f2112_buitenlandspostnummer, text("59000")}}, pos_lijn_f2016_postcodebelgisch, empty_text},
        {"foreign address: the foreign postcode", {{pos_f2112_buitenlandspostnummer, text("59000")}}, pos_lijn_f2112_buitenlandspostnummer, text("59000")},
        {"Belgian postcode keeps its kind", {{pos_f2016_postcodebelgisch, whole(2000)}}, pos_lijn_f2016_postcodebelgisch, whole(2000)},
        {"public sector empty", {}, pos_lijn_f10_2041_overheidspersoneel, text("0")},
        {"public sector 1", {{pos_f10_2041_overheidspersoneel, whole(1)}}, pos_lijn_f10_2041_overheidspersoneel, whole(1)},
        {"kilometres rounded up", {{pos_f10_2058_km, 12.1}}, pos_lijn_f10_2058_km, whole(13)},
        {"whole kilometres", {{pos_f10_2058_km, whole(7)}}, pos_lijn_f10_2058_km, whole(7)},
        {"no kilometres", {}, pos_lijn_f10_2058_km, empty_text},
        {"bicycle allowance as entered", {{pos_f10_2058_km, 12.1}, {pos_f10_2071_totalevergoeding, 231.25}}, pos_lijn_f10_2071_totalevergoeding, CellValue{231.25}},
        {"an amount of 0 is filled", {{pos_f10_2088_andervervoermiddel, whole(0)}}, pos_lijn_f10_2088_andervervoermiddel, whole(0)},
        {"line total of S alone", {{pos_f10_2060_gewonebezoldiginge, 1234.56}}, pos_lijn_lijntotaal, CellValue{1234.56}},
        {"line total of S and V", {{pos_f10_2060_gewonebezoldiginge, whole(1000)}, {pos_f10_2076_voordelenaardbedrag, 0.99}}, pos_lijn_lijntotaal, CellValue{1000.99}},
        {"no line total", {}, pos_lijn_lijntotaal, empty_text},
        {"line total of 0 cents", {{pos_f10_2060_gewonebezoldiginge, whole(100)}, {pos_f10_2076_voordelenaardbedrag, whole(-100)}}, pos_lijn_lijntotaal, empty_text},
        {"transport total", {{pos_f10_2086_openbaargemeenschap, 10.5}, {pos_f10_2088_andervervoermiddel, whole(0)}}, pos_lijn_vervoertotaal, CellValue{10.5}},
        {"negative transport total", {{pos_f10_2088_andervervoermiddel, -0.05}}, pos_lijn_vervoertotaal, CellValue{-0.05}},
        {"national number stored as a number", {{pos_f2011_nationaalnr, whole(1010112345)}}, pos_lijn_f2011_nationaalnr, text("01010112345")},
        {"national number stored as a decimal", {{pos_f2011_nationaalnr, CellValue{85010112345.0}}}, pos_lijn_f2011_nationaalnr, text("85010112345.0")},
        {"the text None is not filled", {{pos_f2105_birthplace, text("None")}}, pos_lijn_f2105_birthplace, empty_text},
        {"surname is its value text", {{pos_f2013_naam, whole(42)}}, pos_lijn_f2013_naam, text("42")},
        {"municipality as read, also when empty", {}, pos_lijn_f2017_gemeente, no_value},
        {"country code as read", {{pos_f2018_landwoonplaats, whole(150)}}, pos_lijn_f2018_landwoonplaats, whole(150)},
        {"benefit codes as read", {{pos_f10_2099_aard, text("A")}}, pos_lijn_f10_2099_aard, text("A")},
        {"column X goes to slot 30", {{pos_f10_2201_compensationwithdocuments, 25.5}}, pos_lijn_f10_2201_compensationwithdocuments, CellValue{25.5}},
        {"column Y goes to slot 31", {{pos_f10_2200_compensationwithstandards, whole(10)}}, pos_lijn_f10_2200_compensationwithstandards, whole(10)},
    };
    const GeneralData general = examples::worked_general();
    for (const Case& c : cases) {
        const FicheRow row = row_of(4, c.cells);
        // A fresh line for each case keeps the cases independent. A slot expected to be an empty
        // text would also pass if it were never written; the worked example is what proves the
        // clearing.
        Lijn lijn = output::init_lijn();
        output::fill_lijn(lijn, fields::income_year(2023), general, row, 1, amounts_of(row));
        // A failing case does not stop the loop, and `c.what` tells which one it was.
        EXPECT_EQ(shown(lijn[c.slot]), shown(c.expected)) << c.what;
    }
}

TEST(PrintLine, GeneralDataAndSequenceNumberRepeatOnEveryLine) {
    // A copy that can be changed, since the division is replaced below.
    GeneralData general = examples::worked_general();
    general.a1007_division = whole(7);  // C25 feeds slot 5, never the sequence number
    // The employee with the foreign address, whose own Belgian postcode slot stays empty, so the
    // 2000 checked below can only be the employer's.
    const FicheRow row = examples::worked_rows()[1];
    Lijn lijn = output::init_lijn();
    // Sequence number 3 differs from division 7, so swapping the two slots would fail both checks.
    output::fill_lijn(lijn, fields::income_year(2023), general, row, 3, amounts_of(row));
    EXPECT_EQ(shown(lijn[output::pos_lijn_f2009_volgnummer]), shown(whole(7)));
    EXPECT_EQ(shown(lijn[output::pos_lijn_lijn_volgnr]), shown(whole(3)));
    EXPECT_EQ(shown(lijn[output::pos_lijn_v0016_postcode]), shown(whole(2000)));
}

// From 2024 a line has a 35th slot, the bicycle's benefit (Z), and the transport total
// follows the year's: Q + R + P + Z. 2024 has no kilometres.
TEST(PrintLine, FromIncome2024TheBenefitAndTheYearsTransportTotal) {
    for (const int year_number : {2024, 2025}) {
        SCOPED_TRACE(year_number);
        const fields::IncomeYear& year = fields::income_year(year_number);
        // An assertion that ends the test, because the checks below read the added slot and mean
        // nothing on a shorter line.
        ASSERT_EQ(output::lijn_length(year), 35u);
        const GeneralData general = examples::worked_general(year_number);
        const std::vector<FicheRow> rows = examples::worked_rows(year_number);
        Lijn lijn = output::init_lijn();
        // The year goes to `amounts_of` as well; left to its default, the transport total would be
        // made by the 2023 rule, 150 for this row instead of 381.25.
        output::fill_lijn(lijn, year, general, rows[0], 1, amounts_of(rows[0], year));
        // Asked of the year's columns rather than fixed, so one expectation serves years with and
        // without kilometres.
        const bool with_km = fixture::has_column(year_number, input::pos_f10_2058_km);
        EXPECT_EQ(shown(lijn[output::pos_lijn_f10_2058_km]), shown(with_km ? whole(13) : empty_text));
        // 150 for public transport + 231.25 bicycle allowance = 381.25; this row has no benefit to
        // add.
        EXPECT_EQ(shown(lijn[output::pos_lijn_vervoertotaal]), shown(CellValue{381.25}));
        EXPECT_EQ(shown(lijn[output::pos_lijn_f10_2208_benefitprovisionbicycleorspeedpedelec]), shown(empty_text));
        output::fill_lijn(lijn, year, general, rows[1], 2, amounts_of(rows[1], year));
        // 89.99 for other transport + 75.5 benefit = 165.49. The same `Lijn` is used again, so the
        // first row's 231.25 must not be counted here.
        EXPECT_EQ(shown(lijn[output::pos_lijn_vervoertotaal]), shown(CellValue{165.49}));
        EXPECT_EQ(shown(lijn[output::pos_lijn_f10_2208_benefitprovisionbicycleorspeedpedelec]), shown(CellValue{75.5}));
    }
    // The added slot must not lengthen the older line: `expect_line` relies on 34 for its bound.
    EXPECT_EQ(output::lijn_length(fields::income_year(2023)), 34u);
}

}  // namespace
