// The rules one field is held to: the kinds of rule of the two rule tables, as plain data.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace fields {

// The kind of value a field must hold. `none`: any kind passes this point.
enum class ValueType { none, number, string, date };

// One value of an `allowed` list: a number (compared by value, so 2023 equals 2023.0) or
// a text (compared exactly, letter case included).
using AllowedValue = std::variant<double, std::string_view>;

// Our own guard on numbers that the later conversions must be able to take, so that no
// amount can give a wrong total: `amount` needs cents that fit a 64-bit integer, and
// `kilometres` a rounded-up value that fits one.
enum class NumberLimit { none, amount, kilometres };

// A form a year's format holds a value to that the kinds of rule above cannot say (the JSON
// sending's patterns and bounds). It is checked on a value of the field's kind once the
// rules above pass; an empty value meets none.
enum class ValueForm {
    any,
    national_number,      // its 11 digits: month, day and check number within the sending's ranges
    enterprise_number,    // begins with 0, 1 or 9
    letters_and_digits,   // letters and digits only, no spaces or signs
    international_phone,  // a telephone number the international form (+32...) can hold
    country_code,         // a whole number of at most 3 digits
    euros,                // an amount of at least 0 and below the largest the sending writes exactly
};

// A rule that is absent is left at its default ({} in the tables): no type, not nullable,
// no bounds, no allowed list, no pattern, no limit.
struct RuleSet {
    ValueType type = ValueType::none;
    bool nullable = false;                  // an empty value passes and meets no other rule
    std::optional<int> minlength;           // in characters (code points), texts only
    std::optional<int> maxlength;           // in characters (code points), texts only
    std::span<const AllowedValue> allowed;  // empty: no allowed rule
    std::optional<std::string_view> regex;  // must match a text over its whole length
    NumberLimit limit = NumberLimit::none;
    // A column that has no place in the year's declaration: any value is refused with this
    // message, and an empty cell passes.
    const char* only_empty = nullptr;
    ValueForm form = ValueForm::any;
};

}  // namespace fields
