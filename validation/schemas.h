// The two rule tables, schema_algemeen (the general fields, in the order they are checked,
// each with the value the run checks) and schema_28110 (the fiche columns, by index), as
// the catalogue of the fields holds them, and the look-up of a field's rules.
#pragma once

#include <string_view>

#include "fields/catalogue.h"
#include "validation/rules.h"

namespace validation {

using fields::FicheField;
using fields::GeneralField;
using fields::GeneralValue;
using fields::schema_28110;
using fields::schema_algemeen;

// The rules of a field identifier, or nullptr when the table has no such field.
const RuleSet* find_algemeen_rules(std::string_view field_id);
const RuleSet* find_28110_rules(std::string_view field_id);

}  // namespace validation
