// The table of values on which libreoffice_warnings_test.py evaluates the template's warning
// formulas in LibreOffice Calc (tests/support/warning_table.h), each with the colour the
// table gives it. One JSON object a line on stdout:
//
//   {"sheet":"fiche","name":"...","cells":{"A":["text","85010112387"],"H":["date","1985-01-01"]},
//    "expect":{"A":false,"H":false,"L":false,"M":false}}
//   {"sheet":"general","name":"...","cells":{"C21":["number","85010112387"]},"expect":{"C21":false}}
//
// "expect" names every cell the catalogue gives a warning, so that a warning without a column
// in the table, or a column of the table without a warning in the template, stops the test.
//
// The warnings are the same in the template of every income year (this program stops when
// they are not), so the test evaluates them in the oldest year's template only.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fields/catalogue.h"
#include "templates/input_fields.h"
#include "tests/support/warning_table.h"

namespace {

using fixture::TableValue;

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string cell_json(const std::string& at, const TableValue& v) {
    static const char* const kinds[] = {"empty", "text", "number", "date"};
    return quoted(at) + ":[" + quoted(kinds[v.kind]) + "," + quoted(v.shown) + "]";
}

const char* truth(bool b) { return b ? "true" : "false"; }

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
    // The cells the catalogue gives a warning, against the columns of the table.
    const std::map<std::string, std::string> warnings = warnings_of(fields::income_years.front());
    std::vector<std::string> warned;
    for (const auto& [cell, formula] : warnings) warned.push_back(cell);
    if (warned != std::vector<std::string>{"A", "C14", "C21", "H", "L", "M"}) {
        std::fprintf(stderr, "warning_cases: the catalogue's warnings are not the ones the table has columns for "
                             "(fiche columns A, H, L, M; general cells C14, C21)\n");
        return 1;
    }
    // Another year may leave a cell out (the sending has no C21), never warn otherwise.
    for (const fields::IncomeYear& year : fields::income_years) {
        for (const auto& [cell, formula] : warnings_of(year)) {
            const auto same = warnings.find(cell);
            if (same != warnings.end() && same->second == formula) continue;
            std::fprintf(stderr, "warning_cases: the template of %d warns on %s otherwise than that of %d, whose "
                                 "warnings the test evaluates\n", year.year, cell.c_str(), fields::income_years.front().year);
            return 1;
        }
    }

    for (const fixture::FicheWarningCase& c : fixture::fiche_warning_cases) {
        std::string cells;
        const std::pair<const char*, const TableValue*> filled[] = {{"A", &c.a}, {"H", &c.h}, {"L", &c.l}, {"M", &c.m}};
        for (const auto& [column, value] : filled)
            if (value->kind != TableValue::empty) cells += (cells.empty() ? "" : ",") + cell_json(column, *value);
        const std::string_view coloured = c.coloured;
        const auto has = [coloured](char column) { return truth(coloured.find(column) != std::string_view::npos); };
        std::printf("{\"sheet\":\"fiche\",\"name\":%s,\"cells\":{%s},"
                    "\"expect\":{\"A\":%s,\"H\":%s,\"L\":%s,\"M\":%s}}\n",
                    quoted(c.name).c_str(), cells.c_str(), has('A'), has('H'), has('L'), has('M'));
    }
    for (const fixture::GeneralWarningCase& c : fixture::general_warning_cases) {
        const std::string at = "C" + std::to_string(c.row);
        std::printf("{\"sheet\":\"general\",\"name\":%s,\"cells\":{%s},\"expect\":{%s:%s}}\n", quoted(c.name).c_str(),
                    c.value.kind == TableValue::empty ? "" : cell_json(at, c.value).c_str(), quoted(at).c_str(),
                    truth(c.coloured));
    }
    return 0;
}
