// One table of right and wrong national and enterprise numbers, birth dates and service
// dates, with the cells each should have coloured by the template's warnings. The template's
// formulas are held to it in LibreOffice Calc (tests/templates/formulas/warning_cases.cpp),
// and the strict run's checks, where they judge the same mistake, through the whole run
// (tests/app/strict_run_test.cpp): so the two cannot disagree on any case here.
#pragma once

#include <span>
#include <string>

namespace fixture {

struct TableValue {
    enum Kind { empty, text, number, date } kind = empty;
    std::string shown;  // the text, the number's digits, or the date as yyyy-mm-dd
};

// A fiche row's national number (A), birth date (H), entry (L) and leaving date (M).
struct FicheWarningCase {
    const char* name;
    TableValue a, h, l, m;
    const char* coloured;  // the columns coloured: some of "AHLM"
};

// A general cell: 14 (enterprise number) or 21 (national number).
struct GeneralWarningCase {
    const char* name;
    int row;
    TableValue value;
    bool coloured;
};

extern const std::span<const FicheWarningCase> fiche_warning_cases;
extern const std::span<const GeneralWarningCase> general_warning_cases;

}  // namespace fixture
