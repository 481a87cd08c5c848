/*
 * Turns the field catalogue into cells ready for the input template: an entry check, the texts
 * that explain it and a warning formula. general_cells and fiche_columns walk the schemas of one
 * income year and hand the fields to prepare. That asks entry_rule for the bound first, then has
 * with_bound put the same bound into the hint and the guide through bound_words. Because the words
 * are made from the finished EntryRule and not from the catalogue's rules, a changed rule changes
 * check and text together.
 */
#include "templates/input_fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <variant>

namespace templates {
namespace {

using fields::Format;

double power_of_ten(int exponent) { return std::pow(10.0, exponent); }

// The shortest element the value's whole text goes into.
std::size_t shortest_element(std::span<const fields::Element* const> elements) {
    // 0 stands for "none seen yet", so an empty span gives 0; entry_rule must not take that 0 for
    // a real limit on a text.
    std::size_t shortest = 0;
    for (const fields::Element* element : elements)
        if (shortest == 0 || element->max_length < shortest) shortest = element->max_length;
    return shortest;
}

// "1.234.567" or "-99.999.999,99": a number as the clerk writes it, with `decimals` decimals.
std::string dutch_number(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits = buffer;
    // With 0 decimals no point is written: `point` is npos, `whole` takes all the digits and no
    // comma follows.
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    // Dots go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234.567 at 7, then 1.234.567 at 4, and the loop stops at 1. The sign is added afterwards,
    // so it is never counted as a digit.
    for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, 1, '.');
    std::string text = value < 0 ? "-" + whole : whole;
    if (point != std::string::npos) text += "," + digits.substr(point + 1);
    return text;
}

// An allowed value as the clerk types it: a number in plain digits (a year has no dot).
std::string allowed_text(const fields::AllowedValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return std::to_string(static_cast<long long>(*number));
    return std::string(std::get<std::string_view>(value));
}

// Whole numbers of `digits` digits: "getal van 4 cijfers", "getal van 1 tot 4 cijfers".
std::string whole_words(double min, double max) {
    if (min == max) return "het getal " + allowed_text(min);
    // Up to 15 digits a double holds these whole numbers exactly, so comparing with == works. 1000
    // to 9999 matches at 4 digits and gives "getal van 4 cijfers"; 0 to 9999 gives "getal van 1
    // tot 4 cijfers". A range such as 5 to 9999 matches neither wording and ends at the plain
    // bounds below.
    for (int digits = 1; digits <= 15; ++digits) {
        if (max != power_of_ten(digits) - 1) continue;
        if (min == 0) return "getal van 1 tot " + std::to_string(digits) + " cijfers";
        if (digits > 1 && min == power_of_ten(digits - 1)) return "getal van " + std::to_string(digits) + " cijfers";
    }
    return "getal van " + dutch_number(min, 0) + " tot " + dutch_number(max, 0);
}

// The hint or guide text with "{}" replaced by the bound; at the start of a sentence of a
// hint the bound begins with a capital (the guide's table cells begin in lower case).
std::string with_bound(const char* text, const EntryRule& entry, bool digits, bool sentence) {
    // A null text gives an empty one, and a text without "{}" comes back unchanged. Only the first
    // "{}" is replaced.
    if (text == nullptr) return "";
    std::string result = text;
    const std::size_t at = result.find("{}");
    if (at == std::string::npos) return result;
    std::string words = bound_words(entry, digits);
    if (sentence && (at == 0 || result.compare(at - 2, 2, ". ") == 0)) words[0] = static_cast<char>(std::toupper(words[0]));
    return result.replace(at, 2, words);
}

// `own` is the cell's reference in a warning's formula; `data_row` the fiche row its other
// cells lie on.
PreparedCell prepare(int row, const fields::SheetText& sheet, const fields::RuleSet& rules,
                     std::span<const fields::Element* const> elements, const std::string& own, int data_row) {
    PreparedCell cell{row, &sheet, entry_rule(rules, elements, sheet.format), "", "", "", ""};
    // Only this exact pattern makes the words count "cijfers"; any other regex leaves them at
    // "tekens". The check itself is the same either way.
    const bool digits = rules.regex && *rules.regex == "^[0-9]*";
    cell.hint = with_bound(sheet.hint, cell.entry, digits, true);
    cell.guide = with_bound(sheet.guide, cell.entry, digits, false);
    cell.message = cell.hint;
    if (sheet.warning.formula != nullptr) {
        cell.message += std::string("\n") + sheet.warning.meaning;
        cell.warning = warning_formula(sheet.warning.formula, own, data_row);
    }
    return cell;
}

}  // namespace

// The order of the cases matters: a field that must stay empty wins over its other rules, and a
// list of allowed values wins over format, type and length. A single allowed number becomes a
// range from that number to itself, which bound_words then writes as "het getal 2024".
EntryRule entry_rule(const fields::RuleSet& rules, std::span<const fields::Element* const> elements, Format format) {
    if (rules.only_empty != nullptr) return {Entry::length_between, 0, 0, ""};
    const std::size_t element_length = shortest_element(elements);
    if (!rules.allowed.empty()) {
        if (rules.allowed.size() == 1 && std::holds_alternative<double>(rules.allowed[0])) {
            const double only = std::get<double>(rules.allowed[0]);
            return {Entry::whole_between, only, only, ""};
        }
        EntryRule list{Entry::list, 0, 0, ""};
        for (const fields::AllowedValue& value : rules.allowed)
            list.list += (list.list.empty() ? "" : ",") + allowed_text(value);
        return list;
    }
    if (format == Format::date) return {Entry::date_between, fields::first_date_year, fields::last_date_year, ""};
    if (rules.type == fields::ValueType::number) {
        const int length = static_cast<int>(element_length);
        // An amount goes into its element as cents, a minus sign counting as a character;
        // where the format takes euros of at least 0, from 0.
        if (rules.limit == fields::NumberLimit::amount) {
            // Worked for an element of 11 characters: the highest amount is (10^11 - 1) / 100 =
            // 999.999.999,99. The minus sign takes one character, so the lowest is -(10^10 - 1) /
            // 100 = -99.999.999,99.
            const double lowest = rules.form == fields::ValueForm::euros ? 0 : -(power_of_ten(length - 1) - 1) / 100;
            return {Entry::number_between, lowest, (power_of_ten(length) - 1) / 100, ""};
        }
        // A number's length rule counts its digits here, which the element's length caps.
        const int digits = std::min(rules.maxlength.value_or(length), length);
        const int min_digits = rules.minlength.value_or(1);
        // Lengths become bounds: a minimum and maximum of 4 digits give 1000 to 9999. A minimum of
        // 1 starts at 0 and not at 1, because 0 is a number of one digit too.
        const double min = min_digits <= 1 ? 0 : power_of_ten(min_digits - 1);
        // Kilometres may have decimals, so they are not held to whole numbers.
        const Entry kind = rules.limit == fields::NumberLimit::kilometres ? Entry::number_between : Entry::whole_between;
        return {kind, min, power_of_ten(digits) - 1, ""};
    }
    // A text that feeds no element is held to its rule alone.
    const auto maxlength = static_cast<std::size_t>(rules.maxlength.value_or(0));
    // Without elements, element_length is 0 and would cut every text to nothing, hence the
    // separate case. With them the tighter limit counts: a rule of 50 and an element of 32 give
    // 32.
    const std::size_t longest = elements.empty() ? maxlength : std::min(maxlength, element_length);
    return {Entry::length_between, static_cast<double>(rules.minlength.value_or(0)), static_cast<double>(longest), ""};
}

std::string bound_words(const EntryRule& entry, bool digits) {
    const std::string unit = digits ? " cijfers" : " tekens";
    switch (entry.kind) {
        case Entry::none: return "";
        case Entry::list: {
            std::string words = entry.list;
            const std::size_t last = words.rfind(',');
            // The last comma goes first, so the loop below no longer meets it: "a,b,c" becomes
            // "a,b of c" and then "a, b of c". The step of 2 passes the comma just written;
            // without it the loop would find the same comma again and never end.
            if (last != std::string::npos) words.replace(last, 1, " of ");
            for (std::size_t at = 0; (at = words.find(',', at)) != std::string::npos; at += 2) words.replace(at, 1, ", ");
            return words;
        }
        case Entry::whole_between: return whole_words(entry.min, entry.max);
        case Entry::number_between:
            // An amount's bound has cents.
            if (entry.min < 0 || entry.max != std::floor(entry.max))
                return "bedrag in euro van " + dutch_number(entry.min, 2) + " tot " + dutch_number(entry.max, 2);
            return "getal van " + dutch_number(entry.min, 0) + " tot " + dutch_number(entry.max, 0);
        case Entry::length_between:
            if (entry.min == entry.max) return "tekst van precies " + dutch_number(entry.min, 0) + unit;
            return "tekst van " + dutch_number(entry.min, 0) + " tot " + dutch_number(entry.max, 0) + unit;
        case Entry::date_between:
            return "datum tussen 01/01/" + std::to_string(static_cast<int>(entry.min)) + " en 31/12/" +
                   std::to_string(static_cast<int>(entry.max));
    }
    return "";
}

// Works in one pass, so text put in for a reference is not searched again. With row 4, "{B}"
// becomes "$B4". Anything that is not exactly "{}" or a letter A to Y in braces is copied as it
// stands, "{Z}" included.
std::string warning_formula(const char* formula, const std::string& own, int row) {
    std::string text;
    for (const char* p = formula; *p; ++p) {
        if (p[0] == '{' && p[1] == '}') {
            text += own;
            ++p;
        } else if (p[0] == '{' && p[1] >= 'A' && p[1] <= 'Y' && p[2] == '}') {
            text += std::string("$") + p[1] + std::to_string(row);
            p += 2;
        } else {
            text += *p;
        }
    }
    return text;
}

std::vector<PreparedCell> general_cells(const fields::IncomeYear& year) {
    std::vector<PreparedCell> cells;
    const fields::AllowedValue this_year[] = {static_cast<double>(year.year)};
    for (const fields::GeneralField& field : fields::schema_algemeen(year)) {
        if (field.value.cell == nullptr) continue;
        int row = 0;
        for (const input::GeneralCell& cell : input::general_cells)
            if (cell.member == field.value.cell) row = cell.row;
        // A copy, because the income year's cell gets its allowed value here and the catalogue's
        // own rules must stay as they are. For 2024 the check becomes 2024 to 2024.
        fields::RuleSet rules = field.rules;
        if (field.value.cell == &input::GeneralData::v0002_inkomstenjaar) rules.allowed = this_year;
        // These cells have no fiche row, so 0 is passed: a warning on this sheet can use only
        // "{}", as "{A}" would turn into "$A0".
        cells.push_back(prepare(row, field.sheet, rules, field.elements, "$C$" + std::to_string(row), 0));
    }
    // The schema's order need not be the order of the rows on the sheet.
    std::sort(cells.begin(), cells.end(), [](const PreparedCell& a, const PreparedCell& b) { return a.row < b.row; });
    return cells;
}

// The position in the schema is the column, and write_fiche_sheet pairs both lists by index, so no
// field may be skipped here. One letter names the column, which limits the schema to 26 fields.
std::vector<PreparedCell> fiche_columns(const fields::IncomeYear& year) {
    std::vector<PreparedCell> columns;
    const int row = static_cast<int>(input::first_data_row);
    for (std::size_t i = 0; i < year.schema_28110.size(); ++i) {
        const fields::FicheField& field = year.schema_28110[i];
        const std::string own = std::string("$") + static_cast<char>('A' + i) + std::to_string(row);
        const std::size_t elements = field.element != nullptr ? 1 : 0;
        // A field without an element gives a span of length 0, so the null pointer is never
        // followed. The row in `own` has no "$", so the warning moves along with each data row.
        columns.push_back(prepare(0, field.sheet, field.rules, {&field.element, elements}, own, row));
    }
    return columns;
}

}  // namespace templates
