#include "tests/support/warning_table.h"

namespace fixture {
namespace {

TableValue text(const char* t) { return {TableValue::text, t}; }
TableValue number(const char* digits) { return {TableValue::number, digits}; }
TableValue date(const char* ymd) { return {TableValue::date, ymd}; }
const TableValue none{};

// The national number: eleven digits whose last two are 97 minus the first nine modulo 97,
// or, for someone born from 2000 on, 97 minus "2" and the first nine modulo 97. The birth
// date agrees with its first six digits, YYMMDD, where 00 agrees with anything and a month
// raised by 20 or 40 is the same month. The enterprise number: ten digits, the first 0 or 1,
// the last two 97 minus the first eight modulo 97. A value of the wrong length or with
// anything but digits is for the tool's own rules, and is not coloured.
// clang-format off
const FicheWarningCase fiche_cases[] = {
    {"right number, its birth date",               text("85010112387"), date("1985-01-01"), none, none, ""},
    {"worked example's number (check 87, not 45)", text("85010112345"), date("1985-01-01"), none, none, "A"},
    {"one digit typed wrong",                      text("85010112487"), none, none, none, "A"},
    {"two digits swapped",                         text("85011012387"), none, none, none, "A"},
    {"born 2000: 2 before the nine digits",        text("00010112377"), date("2000-01-01"), none, none, ""},
    {"born 2000: check of the old rule",           text("00010112348"), none, none, none, ""},
    {"born 2000: neither rule",                    text("00010112376"), none, none, none, "A"},
    {"check digits 97",                            text("85071502697"), date("1985-07-15"), none, none, ""},
    {"check digits 97, born 2005",                 text("05071502497"), date("2005-07-15"), none, none, ""},
    {"check digits 00 never right",                text("85071502600"), none, none, none, "A"},
    {"bis number: month + 20",                     text("85210112333"), date("1985-01-01"), none, none, ""},
    {"bis number: month + 40",                     text("85410112376"), date("1985-01-01"), none, none, ""},
    {"bis number, other month than the date",      text("85210112333"), date("1985-02-01"), none, none, "H"},
    {"month and day unknown (00)",                 text("85000012313"), date("1985-06-30"), none, none, ""},
    {"year, month and day unknown (00)",           text("00000012371"), date("1970-03-12"), none, none, ""},
    {"birth date another day",                     text("85010212357"), date("1985-01-01"), none, none, "H"},
    {"birth date another year",                    text("86010112311"), date("1985-01-01"), none, none, "H"},
    {"birth date another month",                   text("85010112387"), date("1985-02-01"), none, none, "H"},
    {"month 13 in the number",                     text("85130112374"), date("1985-01-01"), none, none, "H"},
    {"month 61 in the number",                     text("85610112322"), date("1985-01-01"), none, none, "H"},
    {"number typed as a number",                   number("85010112387"), date("1985-01-01"), none, none, ""},
    {"wrong number typed as a number",             number("85010112345"), date("1986-01-01"), none, none, "AH"},
    {"born 2000, number lost its zeros",           number("10112377"), date("1999-01-01"), none, none, ""},
    {"empty number, birth date filled",            none, date("1985-01-01"), none, none, ""},
    {"right number, no birth date",                text("85010112387"), none, none, none, ""},
    {"ten digits: wrong length",                   text("8501011234"), date("1999-12-31"), none, none, ""},
    {"twelve digits: wrong length",                text("850101123456"), date("1999-12-31"), none, none, ""},
    {"written with dots: wrong length",            text("85.01.01-123.45"), none, none, none, ""},
    {"eleven characters, not all digits",          text("8501011234a"), date("1999-12-31"), none, none, ""},
    {"eleven characters with a space",             text("8501011 345"), none, none, none, ""},
    {"eleven characters that read as a number",    text("850101123.4"), date("1985-01-01"), none, none, ""},
    {"a space before the check digit",             text("850101123 7"), date("1999-12-31"), none, none, ""},
    {"a minus before the check digit",             text("850101123-7"), none, none, none, ""},
    {"entry before leaving",                       none, none, date("2023-03-01"), date("2023-11-30"), ""},
    {"entry after leaving",                        none, none, date("2023-12-01"), date("2023-11-30"), "LM"},
    {"entry after leaving, a year apart",          none, none, date("2024-01-01"), date("2023-12-31"), "LM"},
    {"entry and leaving the same day",             none, none, date("2023-06-15"), date("2023-06-15"), ""},
    {"entry only",                                 none, none, date("2023-12-01"), none, ""},
    {"leaving only",                               none, none, none, date("2023-01-01"), ""},
    {"every mistake on one row",                   text("85010112345"), date("1990-07-15"), date("2023-12-01"), date("2023-11-30"), "AHLM"},
};

const GeneralWarningCase general_cases[] = {
    {"national number right",                     21, text("85010112387"), false},
    {"national number wrong",                     21, text("85010112345"), true},
    {"national number born 2000",                 21, text("00010112377"), false},
    {"national number check 97",                  21, text("85071502697"), false},
    {"national number as a number",               21, number("85010112387"), false},
    {"wrong national number as a number",         21, number("85010112345"), true},
    {"national number empty",                     21, none, false},
    {"national number too short",                 21, text("8501011238"), false},
    {"national number not all digits",            21, text("8501011238x"), false},
    {"enterprise number right",                   14, text("0412345614"), false},
    {"worked example's enterprise number",        14, text("0412345678"), true},
    {"enterprise number from 1",                  14, text("1412345635"), false},
    {"enterprise number from 2",                  14, text("2412345656"), true},
    {"enterprise number check 97",                14, text("0400008697"), false},
    {"enterprise number empty",                   14, none, false},
    {"enterprise number lost its zero",           14, number("412345614"), false},
    {"enterprise number with dots",               14, text("0412.345.614"), false},
    {"enterprise number, ten characters",         14, text("04123456 4"), false},
};
// clang-format on

}  // namespace

const std::span<const FicheWarningCase> fiche_warning_cases = fiche_cases;
const std::span<const GeneralWarningCase> general_warning_cases = general_cases;

}  // namespace fixture
