// The table of values on which libreoffice_warnings_test.py evaluates the template's warning
// formulas in LibreOffice Calc: right and wrong national and enterprise numbers, birth dates
// and service dates, each with the colour the warning's own rule gives it, worked out here
// without the formulas. One JSON object a line on stdout:
//
//   {"sheet":"fiche","name":"...","cells":{"A":["text","85010112387"],"H":["date","1985-01-01"]},
//    "expect":{"A":false,"H":false,"L":false,"M":false}}
//   {"sheet":"general","name":"...","cells":{"C21":["number","85010112387"]},"expect":{"C21":false}}
//
// "expect" names every cell the catalogue gives a warning, so that a warning without a rule
// here, or a rule here without a warning in the template, stops the test.
//
// The warnings are the same in the template of every income year (this program stops when
// they are not), so the test evaluates them in the oldest year's template only.
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fields/catalogue.h"
#include "templates/input_fields.h"
#include "tests/support/check_digits.h"

namespace {

struct Value {
    enum Kind { empty, text, number, date } kind = empty;
    std::string shown;  // the text, the number's digits, or the date as yyyy-mm-dd
};

Value text(const char* t) { return {Value::text, t}; }
Value number(const char* digits) { return {Value::number, digits}; }
Value date(const char* ymd) { return {Value::date, ymd}; }
const Value none{};

// The text a spreadsheet program makes of the cell's value (a whole number as its digits).
std::string text_of(const Value& v) { return v.kind == Value::text || v.kind == Value::number ? v.shown : ""; }

bool digits_only(const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
}

int part(const std::string& s, std::size_t at, std::size_t length) { return std::stoi(s.substr(at, length)); }

// Each rule: true where the cell should be coloured. A value of the wrong length or with
// anything but digits is left to the entry checks and the tool.
bool national_warns(const Value& v) {
    const std::string s = text_of(v);
    return s.size() == 11 && digits_only(s) && !fixture::national_number_passes(s);
}

bool enterprise_warns(const Value& v) {
    const std::string s = text_of(v);
    return s.size() == 10 && digits_only(s) && !fixture::enterprise_number_passes(s);
}

// The number's YYMMDD against the date: 00 agrees with anything, a month raised by 20 or 40
// is the same month.
bool birth_warns(const Value& birth, const Value& national) {
    const std::string s = text_of(national);
    if (birth.kind != Value::date || s.size() != 11 || !digits_only(s)) return false;
    const int year = part(birth.shown, 0, 4), month = part(birth.shown, 5, 2), day = part(birth.shown, 8, 2);
    const int yy = part(s, 0, 2), mm = part(s, 2, 2), dd = part(s, 4, 2);
    const bool agree = (yy == 0 || yy == year % 100) && mm < 60 && (mm % 20 == 0 || mm % 20 == month) &&
                       (dd == 0 || dd == day);
    return !agree;
}

bool dates_warn(const Value& entry, const Value& leaving) {
    return entry.kind == Value::date && leaving.kind == Value::date && entry.shown > leaving.shown;
}

struct FicheCase {
    const char* name;
    Value a, h, l, m;
};

// clang-format off
const FicheCase fiche_cases[] = {
    {"right number, its birth date",               text("85010112387"), date("1985-01-01"), none, none},
    {"worked example's number (check 87, not 45)", text("85010112345"), date("1985-01-01"), none, none},
    {"one digit typed wrong",                      text("85010112487"), none, none, none},
    {"two digits swapped",                         text("85011012387"), none, none, none},
    {"born 2000: 2 before the nine digits",        text("00010112377"), date("2000-01-01"), none, none},
    {"born 2000: check of the old rule",           text("00010112348"), none, none, none},
    {"born 2000: neither rule",                    text("00010112376"), none, none, none},
    {"check digits 97",                            text("85071502697"), date("1985-07-15"), none, none},
    {"check digits 97, born 2005",                 text("05071502497"), date("2005-07-15"), none, none},
    {"check digits 00 never right",                text("85071502600"), none, none, none},
    {"bis number: month + 20",                     text("85210112333"), date("1985-01-01"), none, none},
    {"bis number: month + 40",                     text("85410112376"), date("1985-01-01"), none, none},
    {"bis number, other month than the date",      text("85210112333"), date("1985-02-01"), none, none},
    {"month and day unknown (00)",                 text("85000012313"), date("1985-06-30"), none, none},
    {"year, month and day unknown (00)",           text("00000012371"), date("1970-03-12"), none, none},
    {"birth date another day",                     text("85010212357"), date("1985-01-01"), none, none},
    {"birth date another year",                    text("86010112311"), date("1985-01-01"), none, none},
    {"birth date another month",                   text("85010112387"), date("1985-02-01"), none, none},
    {"month 13 in the number",                     text("85130112374"), date("1985-01-01"), none, none},
    {"month 61 in the number",                     text("85610112322"), date("1985-01-01"), none, none},
    {"number typed as a number",                   number("85010112387"), date("1985-01-01"), none, none},
    {"wrong number typed as a number",             number("85010112345"), date("1986-01-01"), none, none},
    {"born 2000, number lost its zeros",           number("10112377"), date("1999-01-01"), none, none},
    {"empty number, birth date filled",            none, date("1985-01-01"), none, none},
    {"right number, no birth date",                text("85010112387"), none, none, none},
    {"ten digits: wrong length",                   text("8501011234"), date("1999-12-31"), none, none},
    {"twelve digits: wrong length",                text("850101123456"), date("1999-12-31"), none, none},
    {"written with dots: wrong length",            text("85.01.01-123.45"), none, none, none},
    {"eleven characters, not all digits",          text("8501011234a"), date("1999-12-31"), none, none},
    {"eleven characters with a space",             text("8501011 345"), none, none, none},
    {"eleven characters that read as a number",    text("850101123.4"), date("1985-01-01"), none, none},
    {"a space before the check digit",             text("850101123 7"), date("1999-12-31"), none, none},
    {"a minus before the check digit",             text("850101123-7"), none, none, none},
    {"entry before leaving",                       none, none, date("2023-03-01"), date("2023-11-30")},
    {"entry after leaving",                        none, none, date("2023-12-01"), date("2023-11-30")},
    {"entry after leaving, a year apart",          none, none, date("2024-01-01"), date("2023-12-31")},
    {"entry and leaving the same day",             none, none, date("2023-06-15"), date("2023-06-15")},
    {"entry only",                                 none, none, date("2023-12-01"), none},
    {"leaving only",                               none, none, none, date("2023-01-01")},
    {"every mistake on one row",                   text("85010112345"), date("1990-07-15"), date("2023-12-01"), date("2023-11-30")},
};

struct GeneralCase {
    const char* name;
    int row;
    Value value;
};

const GeneralCase general_cases[] = {
    {"national number right",                     21, text("85010112387")},
    {"national number wrong",                     21, text("85010112345")},
    {"national number born 2000",                 21, text("00010112377")},
    {"national number check 97",                  21, text("85071502697")},
    {"national number as a number",               21, number("85010112387")},
    {"wrong national number as a number",         21, number("85010112345")},
    {"national number empty",                     21, none},
    {"national number too short",                 21, text("8501011238")},
    {"national number not all digits",            21, text("8501011238x")},
    {"enterprise number right",                   14, text("0412345614")},
    {"worked example's enterprise number",        14, text("0412345678")},
    {"enterprise number from 1",                  14, text("1412345635")},
    {"enterprise number from 2",                  14, text("2412345656")},
    {"enterprise number check 97",                14, text("0400008697")},
    {"enterprise number empty",                   14, none},
    {"enterprise number lost its zero",           14, number("412345614")},
    {"enterprise number with dots",               14, text("0412.345.614")},
    {"enterprise number, ten characters",         14, text("04123456 4")},
};
// clang-format on

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string cell_json(const std::string& at, const Value& v) {
    static const char* const kinds[] = {"empty", "text", "number", "date"};
    return quoted(at) + ":[" + quoted(kinds[v.kind]) + "," + quoted(v.shown) + "]";
}

// Every warning of a year's template: its cell ("A", "C14") and its formula.
std::map<std::string, std::string> warnings_of(const fields::IncomeYear& year) {
    std::map<std::string, std::string> warnings;
    const auto columns = templates::fiche_columns(year);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].warning.empty()) warnings[std::string(1, static_cast<char>('A' + i))] = columns[i].warning;
    for (const templates::PreparedCell& cell : templates::general_cells(year))
        if (!cell.warning.empty()) warnings["C" + std::to_string(cell.row)] = cell.warning;
    return warnings;
}

}  // namespace

int main() {
    // The cells the catalogue gives a warning, against the rules above.
    const std::map<std::string, std::string> warnings = warnings_of(fields::income_years.front());
    std::vector<std::string> warned;
    for (const auto& [cell, formula] : warnings) warned.push_back(cell);
    if (warned != std::vector<std::string>{"A", "C14", "C21", "H", "L", "M"}) {
        std::fprintf(stderr, "warning_cases: the catalogue's warnings are not the ones this table has rules for "
                             "(fiche columns A, H, L, M; general cells C14, C21)\n");
        return 1;
    }
    for (const fields::IncomeYear& year : fields::income_years) {
        if (warnings_of(year) == warnings) continue;
        std::fprintf(stderr, "warning_cases: the template of %d warns otherwise than that of %d, whose warnings "
                             "the test evaluates\n", year.year, fields::income_years.front().year);
        return 1;
    }

    for (const FicheCase& c : fiche_cases) {
        std::string cells;
        const std::pair<const char*, const Value*> filled[] = {{"A", &c.a}, {"H", &c.h}, {"L", &c.l}, {"M", &c.m}};
        for (const auto& [column, value] : filled)
            if (value->kind != Value::empty) cells += (cells.empty() ? "" : ",") + cell_json(column, *value);
        const bool dates = dates_warn(c.l, c.m);
        std::printf("{\"sheet\":\"fiche\",\"name\":%s,\"cells\":{%s},"
                    "\"expect\":{\"A\":%s,\"H\":%s,\"L\":%s,\"M\":%s}}\n",
                    quoted(c.name).c_str(), cells.c_str(), national_warns(c.a) ? "true" : "false",
                    birth_warns(c.h, c.a) ? "true" : "false", dates ? "true" : "false", dates ? "true" : "false");
    }
    for (const GeneralCase& c : general_cases) {
        const std::string at = "C" + std::to_string(c.row);
        const bool warns = c.row == 14 ? enterprise_warns(c.value) : national_warns(c.value);
        std::printf("{\"sheet\":\"general\",\"name\":%s,\"cells\":{%s},\"expect\":{%s:%s}}\n", quoted(c.name).c_str(),
                    c.value.kind == Value::empty ? "" : cell_json(at, c.value).c_str(), quoted(at).c_str(),
                    warns ? "true" : "false");
    }
    return 0;
}
