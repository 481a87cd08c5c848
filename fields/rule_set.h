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
};

}  // namespace fields
