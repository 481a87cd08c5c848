#include "validation/strict_checks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "input/value_text.h"
#include "validation/cross_checks.h"
#include "validation/error_text.h"
#include "validation/field_checks.h"

namespace validation {
namespace {

using fields::StrictCheck;

// Every line says that it comes from the strict run: a normal run converts the same workbook.
constexpr std::string_view strict_mark = " (strikte controle)";

bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long long number_of(std::string_view digits) {
    long long number = 0;
    for (const char c : digits) number = number * 10 + (c - '0');
    return number;
}

// The cell's digits when it holds exactly `count` of them, as a text or as a whole number
// (whose leading zeros a spreadsheet drops: such a number is for its own rules).
std::optional<std::string> digits_of(const input::CellValue& value, std::size_t count) {
    if (!std::holds_alternative<std::string>(value) && !std::holds_alternative<std::int64_t>(value))
        return std::nullopt;
    std::string text = input::value_text(value);
    if (text.size() != count || !all_digits(text)) return std::nullopt;
    return text;
}

// What is wrong with a national or an enterprise number, or nothing; also nothing for a
// value that is not the number's digits, which its own rules judge.
std::optional<std::string> number_fault(StrictCheck check, const input::CellValue& value) {
    if (check == StrictCheck::national_number) {
        const auto digits = digits_of(value, 11);
        if (digits && !national_number_passes(*digits))
            return "de controlecijfers (de laatste twee cijfers) kloppen niet: dit is geen geldig "
                   "rijksregisternummer, de administratie weigert het";
    } else if (check == StrictCheck::enterprise_number) {
        const auto digits = digits_of(value, 10);
        if (digits && digits->front() > '1')
            return "een ondernemingsnummer begint met 0 of 1: de administratie weigert dit nummer";
        if (digits && !enterprise_number_passes(*digits))
            return "de controlecijfers (de laatste twee cijfers) kloppen niet: dit is geen geldig "
                   "ondernemingsnummer, de administratie weigert het";
    }
    return std::nullopt;
}

void append_general_line(ErrorReport& report, const input::GeneralCell& cell, std::string_view field_id,
                         const input::CellValue& value, const std::string& message) {
    std::string line = "Blad Algemeen: cel:C" + std::to_string(cell.row) + " value: ";
    input::append_value_text(line, value);
    const std::string messages[] = {message + std::string(strict_mark)};
    line += ' ';
    line += error_text(field_id, messages);
    append_error_line(report, line);
}

std::string column_letter(std::size_t index) { return std::string(1, static_cast<char>('A' + index)); }

// The cell as the clerk finds it in the sheet: "A4".
std::string cell_name(Coordinate at) { return column_letter(at.index) + std::to_string(at.row); }

void append_strict_line(ErrorReport& report, Coordinate at, std::string_view field_id,
                        const input::CellValue& value, const std::string& message) {
    const std::string messages[] = {"cel " + cell_name(at) + ": " + message + std::string(strict_mark)};
    // Only a cell of digits is judged, so its text is shown as it is.
    append_fiche_line(report, at, field_id, input::value_text(value), messages);
}


bool same_day(const input::DateTime& a, const input::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
bool day_before(const input::DateTime& a, const input::DateTime& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

void check_cell(ErrorReport& report, const fields::FicheField& field, Coordinate at, const input::FicheRow& row) {
    const input::CellValue& value = row.values[at.index];
    switch (field.strict) {
        case StrictCheck::none: return;
        case StrictCheck::national_number:
        case StrictCheck::enterprise_number:
            if (const auto fault = number_fault(field.strict, value))
                append_strict_line(report, at, field.field_id, value, *fault);
            return;
        case StrictCheck::entry_before_leaving: {
            const auto* entry = std::get_if<input::DateTime>(&value);
            const input::CellValue& leaving_value = row.values[input::pos_f10_2056_datumvanvertrek];
            const auto* leaving = std::get_if<input::DateTime>(&leaving_value);
            // A time of day does not count: leaving in the afternoon of the entry day is fine.
            if (entry == nullptr || leaving == nullptr || same_day(*entry, *leaving) || day_before(*entry, *leaving))
                return;
            append_strict_line(report, at, field.field_id, value,
                               "de datum in dienst valt na de datum uit dienst in " +
                                   cell_name({row.rijnr, input::pos_f10_2056_datumvanvertrek}) +
                                   ": de administratie weigert dit");
            return;
        }
        case StrictCheck::not_national_number: {
            const input::CellValue& national = row.values[input::pos_f2011_nationaalnr];
            if (!is_given(value) || !is_given(national) || input::value_text(value) != input::value_text(national))
                return;
            append_strict_line(report, at, field.field_id, value,
                               "het buitenlands fiscaal identificatienummer is het rijksregisternummer uit " +
                                   cell_name({row.rijnr, input::pos_f2011_nationaalnr}) +
                                   ": vul het nummer van het buitenland in, of laat de cel leeg; de "
                                   "administratie weigert dit");
            return;
        }
    }
}

// A fiche must declare some amount: the administration refuses one without, unless it is
// declared as a fiche without significant content, which this tool does not write.
void check_some_amount(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row) {
    const auto is_amount = [&year](std::size_t index) {
        const fields::FicheField& field = year.schema_28110[index];
        return field.element != nullptr && field.rules.limit == fields::NumberLimit::amount;
    };
    for (std::size_t index = 0; index < year.schema_28110.size(); ++index)
        if (is_amount(index) && is_given(row.values[index])) return;
    // Only a row without any amount gets its line made.
    std::string columns;
    for (std::size_t index = 0; index < year.schema_28110.size(); ++index)
        if (is_amount(index)) columns += (columns.empty() ? "" : ", ") + column_letter(index);
    append_error_line(report, "Blad Fische28110: rij " + std::to_string(row.rijnr) +
                                  ": de fiche vermeldt geen enkel bedrag (kolommen " + columns +
                                  "): de administratie weigert een fiche zonder bedragen" +
                                  std::string(strict_mark));
}

}  // namespace

bool national_number_passes(std::string_view digits) {
    if (digits.size() != 11 || !all_digits(digits)) return false;
    const long long first_nine = number_of(digits.substr(0, 9)), check = number_of(digits.substr(9));
    return check == 97 - first_nine % 97 || check == 97 - (2'000'000'000LL + first_nine) % 97;
}

bool enterprise_number_passes(std::string_view digits) {
    if (digits.size() != 10 || !all_digits(digits) || digits[0] > '1') return false;
    return number_of(digits.substr(8)) == 97 - number_of(digits.substr(0, 8)) % 97;
}

void check_general_strict(ErrorReport& report, const fields::IncomeYear& year, const input::GeneralData& general) {
    for (const fields::GeneralField& field : fields::schema_algemeen(year)) {
        if (field.strict == StrictCheck::none || field.value.cell == nullptr) continue;
        const auto cell = std::find_if(input::general_cells.begin(), input::general_cells.end(),
                                       [&field](const input::GeneralCell& c) { return c.member == field.value.cell; });
        if (cell == input::general_cells.end()) continue;
        const input::CellValue& value = general.*field.value.cell;
        if (const auto fault = number_fault(field.strict, value))
            append_general_line(report, *cell, field.field_id, value, *fault);
    }
}

void check_fiche_strict(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row) {
    for (std::size_t index = 0; index < year.schema_28110.size(); ++index)
        check_cell(report, year.schema_28110[index], {row.rijnr, index}, row);
    check_some_amount(report, year, row);
}

}  // namespace validation
