// The rule validator: holds one value against a field's RuleSet and gives one Dutch
// message per broken rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/value_text.h"
#include "fields/output_format.h"
#include "fields/rule_set.h"

namespace validation {

// Appends to `messages` one message per broken rule; a value that passes adds nothing and
// allocates nothing. The rules are applied in this order:
//   1. empty value: passes when nullable, else "verplicht veld"; nothing else is checked;
//      a column that must stay empty refuses any other value with its own message;
//   2. type: a value of the wrong kind gets only the type message;
//   3. minlength, maxlength (texts only, in code points), allowed, regex (texts only),
//      the number limit (numbers only), and for every text the characters the year's
//      format cannot carry (`carries`, its writer's rule): every one that fails adds its
//      message.
void check_value(const fields::RuleSet& rules, const input::CellValue& value, std::vector<std::string>& messages,
                 fields::CharacterRule carries);

// The number of Unicode code points of a UTF-8 text (a stray byte counts as one).
std::size_t code_points(std::string_view text);

// The text with each character that `carries` refuses shown as "[U+000B]", so that an
// error line shows what the cell holds; other texts come back unchanged.
std::string readable_text(std::string_view text, fields::CharacterRule carries);

// True when `text` matches `pattern` over its whole length. The patterns of the rule
// tables are compiled once; any other pattern is compiled for the call.
bool matches_whole(std::string_view pattern, std::string_view text);

}  // namespace validation
