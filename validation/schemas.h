// The two rule tables: schema_algemeen (the general fields, in the order they are checked,
// each with the value the run checks) and schema_28110 (the fiche columns, by index).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "input/fiche_row.h"
#include "input/general_data.h"
#include "validation/rule_set.h"

namespace validation {

// Where the value of a general field comes from: exactly one of the three is set.
struct GeneralValue {
    input::CellValue input::GeneralData::*cell = nullptr;  // a cell of the general sheet
    std::string input::GeneralData::*text = nullptr;       // a text the run made (its date)
    const char* fixed = nullptr;                           // a fixed text of the run
};

struct GeneralField {
    std::string_view field_id;
    GeneralValue value;
    RuleSet rules;
};

struct FicheField {
    std::string_view field_id;
    RuleSet rules;
};

extern const std::span<const GeneralField> schema_algemeen;
extern const std::array<FicheField, input::maxcols> schema_28110;

// The rules of a field identifier, or nullptr when the table has no such field.
const RuleSet* find_algemeen_rules(std::string_view field_id);
const RuleSet* find_28110_rules(std::string_view field_id);

}  // namespace validation
