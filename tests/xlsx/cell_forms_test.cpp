// Every stored form of a cell the reader meets, side by side with the value it gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/xlsx/read_helper.h"

namespace {

using xlsx::CellValue;
using xlsx::DateTime;
using namespace xlsx_test;

// One row of the table below: the stored XML of a cell and the value the reader must give for it.
// The table test gives each entry a sheet row of its own, in table order, reads the whole sheet
// once and compares row by row, so a form is added by adding an entry here and not a new test.
struct CellForm {
    // Shown through SCOPED_TRACE when a check fails, since all forms share one test body and the
    // line number alone would not tell them apart.
    const char* label;
    std::string cell;  // the <c> element; "@" stands for the row number
    // The type counts as well as the number: variants compare equal only when they hold the same
    // alternative, so std::int64_t{2023} does not match 2023.0. Integers are therefore spelled
    // std::int64_t{...} and decimals written with a point or exponent.
    CellValue expected;
};

// The eighth field is true even when the time is midnight. Number cells with a date style expect
// this form, also for a plain date format: serial 44931 under style 1 gives date(2023, 1, 5), not
// date_only(2023, 1, 5).
DateTime date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int us = 0) {
    return DateTime{y, m, d, hh, mm, ss, us, true};
}

// Differs from date() only in the eighth field, false here: the ISO text 2023-01-05 has no time
// part, which must stay distinguishable from midnight.
DateTime date_only(int y, int m, int d) { return DateTime{y, m, d, 0, 0, 0, 0, false}; }

// A time of day stored without a date: on day zero, and no date.
DateTime time_only(int y, int m, int d, int hh, int mm, int ss, int us = 0) {
    // The last field, false, marks that there is no real date. The day is still passed in, because
    // day zero depends on the workbook's date system: 1899-12-31 or 1904-01-01.
    return DateTime{y, m, d, hh, mm, ss, us, true, false};
}

// cellXfs: 0 General, 1 date (14), 2 date-time (22), 3 custom date, 4 custom text with a
// quoted "d", 5 elapsed hours [h]:mm, 6 custom number in [Red].
const std::string styles = styles_part({{164, "dd/mm/yyyy"}, {165, "&quot;d&quot;0"}, {166, "[h]:mm"},
                                        {167, "[Red]#,##0.00"}},
                                       {0, 14, 22, 164, 165, 166, 167});

// Cells with t="s" refer to these entries by position, from 0 to 8, so add new ones at the end or
// renumber the cells. Escapes are decoded after the runs are joined: "_x00" and "0D_" together
// give a carriage return. Decoding goes over the text once: in _x005F_x000D_ the first escape
// becomes an underscore, and the resulting _x000D_ stays as text.
const std::string shared_strings = shared_strings_part({
    "<t>gewoon</t>",
    // rich text: two runs joined; the phonetic run is left out
    R"(<r><rPr><b/></rPr><t>Jan</t></r><r><t xml:space="preserve"> Peeters</t></r><rPh sb="0" eb="1"><t>ヤン</t></rPh>)",
    "<t>   </t>",
    "<t>lijn 1\nlijn 2</t>",
    "<t></t>",
    // Excel's escapes: a carriage return, an escaped underscore, a surrogate pair, and
    // look-alikes that are no escape.
    "<t>lijn 1_x000D_\nlijn 2</t>",
    "<t>_x005F_x000D_ blijft staan</t>",
    R"(<r><t>_x00</t></r><r><t>0D_ over twee stukken</t></r>)",
    "<t>_xD83D__xDE00_ _xd83d_ _x12G4_ _X000D_ _x000d</t>",
});

// Order matters for the shared formula pair: the dependent must come right after its master,
// because the row offset comes from their places in this table. One row down and one column right
// turns C1 into D2 and A$2 into B$2, while $A$1 stays. Around the serials: 59 and 60 both give 28
// February 1900, as that year had no 29th, and 61 gives 1 March. 61.999999999997 is less than a
// microsecond short of 62, so rounding to the millisecond makes it 2 March at midnight.
const std::vector<CellForm> forms = {
    {"integer", R"(<c r="A@"><v>2023</v></c>)", std::int64_t{2023}},
    {"integer, t=n", R"(<c r="A@" t="n"><v>2023</v></c>)", std::int64_t{2023}},
    {"decimal with point", R"(<c r="A@"><v>2023.0</v></c>)", 2023.0},
    {"decimal with exponent", R"(<c r="A@"><v>1.5E3</v></c>)", 1500.0},
    {"decimal with small exponent", R"(<c r="A@"><v>1e-05</v></c>)", 1e-05},
    {"negative integer", R"(<c r="A@"><v>-17</v></c>)", std::int64_t{-17}},
    {"largest integer", R"(<c r="A@"><v>9223372036854775807</v></c>)", std::numeric_limits<std::int64_t>::max()},
    {"one past 64 bits", R"(<c r="A@"><v>9223372036854775808</v></c>)", 9223372036854775808.0},
    {"25-digit integer", R"(<c r="A@"><v>1234567890123456789012345</v></c>)", 1234567890123456789012345.0},
    {"shared string", R"(<c r="A@" t="s"><v>0</v></c>)", std::string("gewoon")},
    {"rich shared string", R"(<c r="A@" t="s"><v>1</v></c>)", std::string("Jan Peeters")},
    {"shared string of blanks", R"(<c r="A@" t="s"><v>2</v></c>)", std::string("   ")},
    {"shared string with line break", R"(<c r="A@" t="s"><v>3</v></c>)", std::string("lijn 1\nlijn 2")},
    {"empty shared string", R"(<c r="A@" t="s"><v>4</v></c>)", std::string()},
    {"shared string with an escaped carriage return", R"(<c r="A@" t="s"><v>5</v></c>)",
     std::string("lijn 1\r\nlijn 2")},
    {"shared string with an escaped underscore", R"(<c r="A@" t="s"><v>6</v></c>)",
     std::string("_x000D_ blijft staan")},
    {"shared string with an escape split over runs", R"(<c r="A@" t="s"><v>7</v></c>)",
     std::string("\r over twee stukken")},
    {"shared string with escapes and look-alikes", R"(<c r="A@" t="s"><v>8</v></c>)",
     std::string("\xF0\x9F\x98\x80 _xd83d_ _x12G4_ _X000D_ _x000d")},
    {"inline string with escapes", R"(<c r="A@" t="inlineStr"><is><t>a_x0009_b_x005f_x0041_</t></is></c>)",
     std::string("a\tb_x0041_")},
    {"rich inline string with an escape split over runs",
     R"(<c r="A@" t="inlineStr"><is><r><t>_x00</t></r><r><t>0A_</t></r></is></c>)", std::string("\n")},
    {"formula string result with an escape", R"(<c r="A@" t="str"><v>x_x000D_y</v></c>)", std::string("x\ry")},
    {"formula text is not decoded", R"(<c r="A@" t="str"><f>"_x000D_"</f><v>_x000D_</v></c>)",
     std::string("=\"_x000D_\"")},
    {"an error value is not decoded", R"(<c r="A@" t="e"><v>#_x0041_</v></c>)", std::string("#_x0041_")},
    {"inline string", R"(<c r="A@" t="inlineStr"><is><t>inline</t></is></c>)", std::string("inline")},
    {"rich inline string", R"(<c r="A@" t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r><rPh><t>x</t></rPh></is></c>)",
     std::string("ab")},
    {"inline blanks", R"(<c r="A@" t="inlineStr"><is><t>  </t></is></c>)", std::string("  ")},
    {"formula string without formula", R"(<c r="A@" t="str"><v>tekst</v></c>)", std::string("tekst")},
    {"true", R"(<c r="A@" t="b"><v>1</v></c>)", true},
    {"false", R"(<c r="A@" t="b"><v>0</v></c>)", false},
    {"error", R"(<c r="A@" t="e"><v>#N/A</v></c>)", std::string("#N/A")},
    {"ISO date", R"(<c r="A@" t="d"><v>2023-01-05</v></c>)", date_only(2023, 1, 5)},
    {"ISO date-time", R"(<c r="A@" t="d"><v>2023-01-05T13:04:05.12</v></c>)", date(2023, 1, 5, 13, 4, 5, 120000)},
    {"ISO date-time with zone", R"(<c r="A@" t="d"><v>2023-01-05T13:04:05Z</v></c>)", date(2023, 1, 5, 13, 4, 5)},
    {"ISO date-time past milliseconds", R"(<c r="A@" t="d"><v>2023-01-05T13:04:05.1234567</v></c>)",
     date(2023, 1, 5, 13, 4, 5, 123000)},
    {"ISO date-time rounding into the next day", R"(<c r="A@" t="d"><v>2023-12-31T23:59:59.9996</v></c>)",
     date(2024, 1, 1)},
    {"ISO time alone", R"(<c r="A@" t="d"><v>23:44:51.894</v></c>)", time_only(1899, 12, 31, 23, 44, 51, 894000)},
    {"ISO time alone, whole seconds", R"(<c r="A@" t="d"><v>10:10:10</v></c>)", time_only(1899, 12, 31, 10, 10, 10)},
    {"ISO time alone without seconds, with zone", R"(<c r="A@" t="d"><v>07:05Z</v></c>)",
     time_only(1899, 12, 31, 7, 5, 0)},
    {"date style", R"(<c r="A@" s="1"><v>44931</v></c>)", date(2023, 1, 5)},
    // The binary fraction of a day is rounded to the millisecond, as the spreadsheet shows it.
    {"13:45:22 without noise", R"(<c r="A@" s="2"><v>45000.573171296299</v></c>)", date(2023, 3, 15, 13, 45, 22)},
    {"10:47:19.812 keeps its milliseconds", R"(<c r="A@" s="2"><v>45000.449534861113</v></c>)",
     date(2023, 3, 15, 10, 47, 19, 812000)},
    {"date-time style", R"(<c r="A@" s="2"><v>44931.5</v></c>)", date(2023, 1, 5, 12)},
    {"fractional seconds", R"(<c r="A@" s="2"><v>44931.5445037037037</v></c>)", date(2023, 1, 5, 13, 4, 5, 120000)},
    {"rounding carries into the next day", R"(<c r="A@" s="2"><v>61.999999999997</v></c>)", date(1900, 3, 2)},
    {"serial 1", R"(<c r="A@" s="1"><v>1</v></c>)", date(1900, 1, 1)},
    {"serial 59", R"(<c r="A@" s="1"><v>59</v></c>)", date(1900, 2, 28)},
    {"serial 60", R"(<c r="A@" s="1"><v>60</v></c>)", date(1900, 2, 28)},
    {"serial 61", R"(<c r="A@" s="1"><v>61</v></c>)", date(1900, 3, 1)},
    {"last serial of 9999", R"(<c r="A@" s="1"><v>2958465</v></c>)", date(9999, 12, 31)},
    {"serial past 9999 stays a number", R"(<c r="A@" s="1"><v>2958466</v></c>)", std::int64_t{2958466}},
    {"negative serial stays a number", R"(<c r="A@" s="1"><v>-1.5</v></c>)", -1.5},
    {"custom date format", R"(<c r="A@" s="3"><v>44931</v></c>)", date(2023, 1, 5)},
    {"quoted d is no date", R"(<c r="A@" s="4"><v>44931</v></c>)", std::int64_t{44931}},
    {"elapsed hours", R"(<c r="A@" s="5"><v>1.25</v></c>)", date(1900, 1, 1, 6)},
    {"colour bracket is no date", R"(<c r="A@" s="6"><v>44931</v></c>)", std::int64_t{44931}},
    {"formula gives its text", R"(<c r="A@"><f>SUM(B1:B2)</f><v>3</v></c>)", std::string("=SUM(B1:B2)")},
    {"formula with string result", R"(<c r="A@" t="str"><f>"x"&amp;B1</f><v>x1</v></c>)",
     std::string("=\"x\"&B1")},
    {"formula in a date cell", R"(<c r="A@" s="1"><f>TODAY()</f><v>45000</v></c>)", std::string("=TODAY()")},
    {"shared formula master", R"(<c r="B@"><f t="shared" ref="B@:C50" si="3">$A$1+C1*A$2</f><v>1</v></c>)",
     std::string("=$A$1+C1*A$2")},
    // one row down and one column right of the master
    {"shared formula dependent", R"(<c r="C@"><f t="shared" si="3"/><v>2</v></c>)", std::string("=$A$1+D2*B$2")},
    {"array formula master", R"(<c r="A@"><f t="array" ref="A@:A60">B1:B2*2</f><v>4</v></c>)",
     std::string("=B1:B2*2")},
    {"styled empty cell", R"(<c r="A@" s="1"/>)", std::monostate()},
    {"empty value", R"(<c r="A@"><v></v></c>)", std::monostate()},
    {"number with blanks around", R"(<c r="A@"><v> 42 </v></c>)", std::int64_t{42}},
};

// Every "@" is replaced, so a form cannot contain a literal one. The search restarts at the
// beginning each time and still ends, because the digits put in never contain "@". In row 12,
// r="A@" becomes r="A12".
std::string replace_at(std::string text, std::size_t row) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@'))
        text.replace(at, 1, std::to_string(row));
    return text;
}

TEST(CellForms, EachStoredFormGivesItsValue) {
    std::string sheet;
    // Sheet rows count from 1 and the table from 0, hence i + 1 for both the row element and the
    // cell references inside it.
    for (std::size_t i = 0; i < forms.size(); ++i)
        sheet += "<row r=\"" + std::to_string(i + 1) + "\">" + replace_at(forms[i].cell, i + 1) + "</row>";
    const SheetRead read = read_sheet(fixture::workbook_parts({sheet}, shared_strings, styles));
    // These are ASSERTs because the loop below indexes read.rows by table position; after a failed
    // or short read it would run past the end.
    ASSERT_EQ(read.error, xlsx::Error{});
    // The forms without a value count too: a row whose only cell is empty must still be reported,
    // or all later entries would be compared with the wrong row.
    ASSERT_EQ(read.rows.size(), forms.size());
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i].label);
        EXPECT_EQ(read.rows[i].number, i + 1);
        // Exactly one cell is expected, also for the empty forms, where it holds std::monostate.
        // The ASSERT guards the index in the next check.
        ASSERT_EQ(read.rows[i].cells.size(), 1u);
        EXPECT_EQ(read.rows[i].cells[0].value, forms[i].expected);
    }
}

// Checks the held alternative directly instead of comparing with a value: 1500.0 is a whole
// number, but its decimal point in the stored text must make it a double and not a std::int64_t.
TEST(CellForms, DecimalsKeepTheirKindEvenWhenWhole) {
    const SheetRead read = read_sheet(fixture::workbook_parts({R"(<row r="1"><c r="A1"><v>1500.0</v></c></row>)"}));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<double>(read.rows[0].cells[0].value));
}

// The same serials are read under both date systems. Serial 44931 falls 1462 days later with the
// 1904 system, 2027-01-06 against 2023-01-05. Serial 0 moves by only 1461 days, from 1899-12-31 to
// 1904-01-01, because the 1900 system spends serial 60 on a day that does not exist.
TEST(CellForms, The1904DateSystem) {
    struct Case {
        const char* flag;
        CellValue serial_0;
        CellValue serial_44931;
        CellValue iso_time;  // a time alone lands on the same day zero as serial 0
    };
    // The flag is accepted both as a number and as a word; "0" must give the same results as the
    // 1900 dates in the table above.
    const Case cases[] = {
        {"1", date(1904, 1, 1), date(2027, 1, 6), time_only(1904, 1, 1, 10, 10, 10)},
        {"true", date(1904, 1, 1), date(2027, 1, 6), time_only(1904, 1, 1, 10, 10, 10)},
        {"0", date(1899, 12, 31), date(2023, 1, 5), time_only(1899, 12, 31, 10, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // A fresh set of parts for each flag, and not const, as edit_part changes it in place.
        // Style 1 is the date format 14, needed by the two serials; the ISO time in C1 is
        // recognised by its t="d" and has no style.
        auto entries = fixture::workbook_parts(
            {R"(<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>44931</v></c>)"
             R"(<c r="C1" t="d"><v>10:10:10</v></c></row>)"}, {},
            styles_part({}, {0, 14}));
        // The replacement text ends in <sheets> again, so the sheet list keeps its opening tag and
        // the date setting comes before it.
        edit_part(entries, "xl/workbook.xml", "<sheets>",
                  std::string("<workbookPr date1904=\"") + c.flag + "\"/><sheets>");
        const SheetRead read = read_sheet(entries);
        ASSERT_EQ(read.error, xlsx::Error{});
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].cells[0].value, c.serial_0);
        EXPECT_EQ(read.rows[0].cells[1].value, c.serial_44931);
        EXPECT_EQ(read.rows[0].cells[2].value, c.iso_time);
    }
}

// The offset is taken from the master's cell, B2. C2 lies one column right, so A1 becomes B1 and
// A:A becomes B:B; B4 lies two rows down, so A1 becomes A3 while A:A, having no row, stays. $A$1
// never moves, and behind 'Mijn blad'! only the reference changes, not the quoted name.
TEST(CellForms, SharedFormulaDependentsMoveByTheirOffset) {
    // Master in B2; dependents below, to the right, and one that would leave the sheet.
    const std::string sheet =
        R"(<row r="2"><c r="B2"><f t="shared" ref="B2:C4" si="0">A1+$A$1+SUM(A:A)+'Mijn blad'!A1</f><v>1</v></c>)"
        R"(<c r="C2"><f t="shared" si="0"/><v>1</v></c></row>)"
        R"(<row r="4"><c r="B4"><f t="shared" si="0"/><v>1</v></c></row>)"
        R"(<row r="5"><c r="A5"><f t="shared" ref="A5:A6" si="1">A4-1</f><v>1</v></c></row>)";
    const SheetRead read = read_sheet(fixture::workbook_parts({sheet}));
    ASSERT_EQ(read.error, xlsx::Error{});
    // Only rows present in the sheet are counted: rows[1] is sheet row 4 and rows[2] is row 5, as
    // row 3 is not stored.
    ASSERT_EQ(read.rows.size(), 3u);
    // A master gives its own text unchanged apart from the leading "=", which the stored formula
    // lacks.
    EXPECT_EQ(read.rows[0].cells[0].value, CellValue(std::string("=A1+$A$1+SUM(A:A)+'Mijn blad'!A1")));
    EXPECT_EQ(read.rows[0].cells[1].value, CellValue(std::string("=B1+$A$1+SUM(B:B)+'Mijn blad'!B1")));
    EXPECT_EQ(read.rows[1].cells[0].value, CellValue(std::string("=A3+$A$1+SUM(A:A)+'Mijn blad'!A3")));
    EXPECT_EQ(read.rows[2].cells[0].value, CellValue(std::string("=A4-1")));
}

}  // namespace
