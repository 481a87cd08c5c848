/*
 * Looks up a field's rules by walking the year's table from the front and comparing identifiers,
 * so the first match wins; the result points at rules, not a copy.
 */
#include "validation/schemas.h"

namespace validation {

const fields::RuleSet* find_algemeen_rules(const fields::IncomeYear& year, std::string_view field_id) {
    for (const fields::GeneralField& field : fields::schema_algemeen(year))
        if (field.field_id == field_id) return &field.rules;
    return nullptr;
}

const fields::RuleSet* find_28110_rules(const fields::IncomeYear& year, std::string_view field_id) {
    for (const fields::FicheField& field : year.schema_28110)
        if (field.field_id == field_id) return &field.rules;
    return nullptr;
}

}  // namespace validation
