// The look-up of a field's rules in the two rule tables of the catalogue: the year's
// schema_algemeen (the general fields) and the year's schema_28110 (the fiche columns, by index).
#pragma once

#include <string_view>

#include "fields/catalogue.h"
#include "fields/rule_set.h"

namespace validation {

// The rules of a field identifier, or nullptr when the table has no such field.
const fields::RuleSet* find_algemeen_rules(const fields::IncomeYear& year, std::string_view field_id);
const fields::RuleSet* find_28110_rules(const fields::IncomeYear& year, std::string_view field_id);

}  // namespace validation
