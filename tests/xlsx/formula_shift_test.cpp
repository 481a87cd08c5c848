// Moving shared formulas: which parts of a formula are references and how they move.
#include <gtest/gtest.h>

#include "xlsx/formula.h"

namespace {

// Runs formulas through shift_formula, each with the rows and columns to move by and the text it
// must become. Relative parts of a reference move and come out in capitals, parts behind a $ stay,
// and strings, names and functions are copied as they are.
struct Shift {
    const char* formula;
    int rows;
    int columns;
    const char* expected;
};

// Each half of a reference has its own $: A$1+$A1 moved by 1 and 1 gives B$1+$A2. A reference
// pushed off the sheet becomes #REF!, and a range does so as a whole: in A1:B2 moved one column
// left only A1 falls off, yet both ends go.
const Shift shifts[] = {
    {"A1*2", 1, 0, "A2*2"},
    {"A1*2", 0, 2, "C1*2"},
    {"$A$1+A1", 2, 1, "$A$1+B3"},
    {"A$1+$A1", 1, 1, "B$1+$A2"},
    {"a1+b2", 1, 0, "A2+B3"},
    {"SUM(A1:B2)", 1, 0, "SUM(A2:B3)"},
    {"SUM($A$1:B2)", 1, 1, "SUM($A$1:C3)"},
    {"A1:B2:C3", 1, 0, "A2:B3:C4"},
    {"SUM(A:A)", 5, 1, "SUM(B:B)"},
    {"SUM($A:B)", 5, 1, "SUM($A:C)"},
    {"SUM(1:1)", 5, 1, "SUM(6:6)"},
    {"SUM($1:2)", 5, 1, "SUM($1:7)"},
    {"Blad1!A1", 1, 0, "Blad1!A2"},
    {"Blad1:Blad3!A1", 1, 0, "Blad1:Blad3!A2"},
    {"'Mijn blad'!A1+'Jan''s blad'!B$2", 1, 1, "'Mijn blad'!B2+'Jan''s blad'!C$2"},
    {"[1]Blad1!A1", 1, 0, "[1]Blad1!A2"},
    {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},
    {"\"zeg \"\"A1\"\"\"&A1", 1, 0, "\"zeg \"\"A1\"\"\"&A2"},
    {"LOG10(A1)", 1, 0, "LOG10(A2)"},
    {"_xlfn.CONCAT(A1,\"x\")", 0, 1, "_xlfn.CONCAT(B1,\"x\")"},
    {"Tabel1[Bedrag]+A1", 1, 0, "Tabel1[Bedrag]+A2"},
    {"Tabel1[[#Deze rij],[A1]]", 1, 0, "Tabel1[[#Deze rij],[A1]]"},
    {"1.5E3*A1+2E+3", 1, 0, "1.5E3*A2+2E+3"},
    {"Loon2023+A1", 1, 0, "Loon2023+A2"},  // a name, not cell LOON2023
    {"IF(A1>0,TRUE,FALSE)", 1, 0, "IF(A2>0,TRUE,FALSE)"},
    {"A1 B1", 1, 0, "A2 B2"},
    {"XFD1", 0, 0, "XFD1"},
    {"A1-1", -1, 0, "#REF!-1"},
    {"XFD1", 0, 1, "#REF!"},
    {"A1048576", 1, 0, "#REF!"},
    {"SUM(A1:B2)", 0, -1, "SUM(#REF!)"},
    {"Blad1!A1", -1, 0, "Blad1!#REF!"},
    {"$A$1", -5, -5, "$A$1"},
    {"#DIV/0!+A1", 1, 0, "#DIV/0!+A2"},
    {"XFE1+A1", 1, 0, "XFE1+A2"},  // past the last column: a name
};

TEST(FormulaShift, ReferencesMoveAndEverythingElseStays) {
    for (const Shift& s : shifts) {
        SCOPED_TRACE(s.formula);
        // The = put in beforehand must survive, which shows that the result is appended to out.
        std::string out = "=";
        xlsx::shift_formula(s.formula, s.rows, s.columns, out);
        EXPECT_EQ(out, std::string("=") + s.expected);
    }
}

}  // namespace
