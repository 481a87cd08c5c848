#include "validation/field_checks.h"

#include <cassert>
#include <vector>

#include "input/conversions.h"
#include "settings/debug_log.h"
#include "validation/error_text.h"
#include "validation/rules.h"
#include "validation/schemas.h"

namespace validation {
namespace {

void debug_field(std::string_view field_id, const input::CellValue& value) {
    if (!settings::debug_enabled()) return;
    settings::debug_line("Field --> %s", field_id);
    settings::debug_line("value --> %s", input::value_text(value));
}

// The row walk passes each cell with its own column index, so the line at that index is the
// one; the search is for any other caller.
const fields::RuleSet* fiche_rules(const fields::IncomeYear& year, Coordinate coordinate, std::string_view field_id) {
    const auto& columns = year.schema_28110;
    if (coordinate.index < columns.size() && columns[coordinate.index].field_id == field_id)
        return &columns[coordinate.index].rules;
    return find_28110_rules(year, field_id);
}

}  // namespace

std::string coordinate_text(Coordinate coordinate) {
    return input::Geef_coordinate(coordinate.row, coordinate.index);
}

void Validate_Algemeen(ErrorReport& report, const fields::IncomeYear& year, std::string_view field_id,
                       const input::CellValue& value, fields::CharacterRule carries) {
    debug_field(field_id, value);
    const fields::RuleSet* rules = find_algemeen_rules(year, field_id);
    assert(rules != nullptr && "every general field has a line in schema_algemeen");
    if (rules == nullptr) return;
    std::vector<std::string> messages;
    check_value(*rules, value, messages, carries);
    if (messages.empty()) return;
    append_error_line(report, "Blad Algemeen: " + error_text(field_id, messages));
}

void Validate_28110(ErrorReport& report, const fields::IncomeYear& year, Coordinate coordinate,
                    std::string_view field_id, const input::CellValue& value, fields::CharacterRule carries) {
    debug_field(field_id, value);
    const fields::RuleSet* rules = fiche_rules(year, coordinate, field_id);
    assert(rules != nullptr && "every fiche column has a line in schema_28110");
    if (rules == nullptr) return;
    std::vector<std::string> messages;
    check_value(*rules, value, messages, carries);
    if (messages.empty()) return;
    // A character the declaration cannot carry is shown by its code, not as itself.
    const auto* text = std::get_if<std::string>(&value);
    append_fiche_line(report, coordinate, field_id,
                      text != nullptr ? readable_text(*text, carries) : input::value_text(value), messages);
}

void append_fiche_line(ErrorReport& report, Coordinate coordinate, std::string_view field_id, std::string_view shown,
                       std::span<const std::string> messages) {
    std::string line = "Blad Fische28110: cel:";
    line += coordinate_text(coordinate);
    line += " value: ";
    line += shown;
    line += ' ';
    line += error_text(field_id, messages);
    append_error_line(report, line);
}

}  // namespace validation
