#include "validation/rules.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <re2/re2.h>

#include "fields/sending.h"
#include "input/conversions.h"
#include "validation/schemas.h"

namespace validation {
namespace {

using fields::AllowedValue;
using fields::NumberLimit;
using fields::RuleSet;
using fields::ValueType;
using input::CellValue;

struct CompiledPattern {
    std::string_view text;
    std::unique_ptr<RE2> regex;
};

// The value forms that are a pattern over the value's text, with what a value that does not
// match is told.
struct PatternForm {
    fields::ValueForm form;
    std::string_view pattern;
    const char* message;
};
constexpr PatternForm pattern_forms[] = {
    {fields::ValueForm::enterprise_number, "^[019].*", "moet met 0, 1 of 9 beginnen"},
    {fields::ValueForm::letters_and_digits, "^[a-zA-Z0-9]*",
     "mag alleen letters en cijfers bevatten, zonder spaties, punten of streepjes"},
    {fields::ValueForm::country_code, "^[0-9]{1,3}",
     "moet een landcode van hoogstens 3 cijfers zijn (150 of 0 voor België)"},
};

// Every pattern of the two tables and of the forms, compiled at first use. RE2 runs in time
// linear in the text, so even a cell of 32,767 characters is matched at once.
std::vector<CompiledPattern> compile_table_patterns() {
    std::vector<CompiledPattern> compiled;
    auto add = [&compiled](std::string_view pattern) {
        for (const CompiledPattern& known : compiled)
            if (known.text == pattern) return;
        compiled.push_back({pattern, std::make_unique<RE2>(pattern, RE2::Quiet)});
    };
    for (const fields::IncomeYear& year : fields::income_years) {
        for (const fields::GeneralField& field : fields::schema_algemeen(year))
            if (field.rules.regex) add(*field.rules.regex);
        for (const fields::FicheField& field : year.schema_28110)
            if (field.rules.regex) add(*field.rules.regex);
    }
    add(fields::sending::national_number_pattern);
    for (const PatternForm& form : pattern_forms) add(form.pattern);
    return compiled;
}

bool has_type(ValueType type, const CellValue& value) {
    switch (type) {
        case ValueType::none: return true;
        // A truth value is not a number, although it is stored as one.
        case ValueType::number:
            return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
        case ValueType::string: return std::holds_alternative<std::string>(value);
        // A time of day stored without a date reads on day zero, but is no date.
        case ValueType::date: {
            const auto* date = std::get_if<input::DateTime>(&value);
            return date != nullptr && date->has_date;
        }
    }
    return false;
}

const char* type_message(ValueType type) {
    switch (type) {
        case ValueType::number: return "moet een getal zijn";
        case ValueType::string: return "moet een tekst zijn";
        case ValueType::date: return "moet een datum zijn";
        case ValueType::none: break;
    }
    return "";
}

// A double that an int64 holds exactly.
bool is_whole(double number) {
    return number >= -input::two_to_63 && number < input::two_to_63 && std::trunc(number) == number;
}

// Exact comparison of an integer with a double: no rounding of large integers.
bool same_number(std::int64_t whole, double number) {
    return is_whole(number) && whole == static_cast<std::int64_t>(number);
}

bool equals_allowed(const CellValue& value, const AllowedValue& allowed) {
    if (const double* number = std::get_if<double>(&allowed)) {
        if (const auto* whole = std::get_if<std::int64_t>(&value)) return same_number(*whole, *number);
        if (const auto* decimal = std::get_if<double>(&value)) return *decimal == *number;
        return false;
    }
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr && *text == std::get<std::string_view>(allowed);
}

std::string allowed_message(std::span<const AllowedValue> allowed) {
    std::string message = "waarde niet toegestaan (mogelijk: ";
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        if (i > 0) message += ", ";
        if (const double* number = std::get_if<double>(&allowed[i]))
            message += is_whole(*number) ? std::to_string(static_cast<std::int64_t>(*number))
                                         : input::value_text(CellValue{*number});
        else
            message += std::get<std::string_view>(allowed[i]);
    }
    message += ")";
    return message;
}

std::string length_message(const char* bound, int count) {
    std::string message = bound;
    message += ' ';
    message += std::to_string(count);
    message += count == 1 ? " teken" : " tekens";
    return message;
}

// The limit our conversions need; a value that is no number meets none.
const char* limit_message(NumberLimit limit, const CellValue& value) {
    if (limit == NumberLimit::none) return nullptr;
    const auto* decimal = std::get_if<double>(&value);
    if (decimal != nullptr && std::isnan(*decimal)) return "geen geldig getal";
    switch (limit) {
        case NumberLimit::none: break;
        case NumberLimit::amount:
            if (has_type(ValueType::number, value) && !input::amount_in_cents(value)) return "bedrag te groot";
            break;
        case NumberLimit::kilometres:
            if (decimal != nullptr && !input::km_rounded_up(value)) return "aantal km te groot";
            break;
    }
    return nullptr;
}

// The form the year's format holds the value to (fields::ValueForm), on a value that met
// every other rule; nullptr when it has that form.
const char* form_message(fields::ValueForm form, const CellValue& value) {
    using fields::ValueForm;
    for (const PatternForm& pattern : pattern_forms)
        if (pattern.form == form) return matches_whole(pattern.pattern, input::value_text(value)) ? nullptr : pattern.message;
    switch (form) {
        case ValueForm::any: break;
        case ValueForm::national_number:
            if (!matches_whole(fields::sending::national_number_pattern, input::national_number_text(value)))
                return "is geen rijksregisternummer dat de zending aanneemt: de maand (cijfers 3 en 4) moet "
                       "00 tot 12, 20 tot 32 of 40 tot 52 zijn, de dag (cijfers 5 en 6) 00 tot 31 en het "
                       "controlegetal (de laatste twee cijfers) hoogstens 97";
            break;
        case ValueForm::international_phone:
            if (!input::international_phone(input::value_text(value)))
                return "kan niet in de internationale vorm gezet worden: schrijf het nummer met zijn netnummer "
                       "(bv. 03 234 56 78) of met het landnummer (bv. +32 3 234 56 78)";
            break;
        case ValueForm::enterprise_number:
        case ValueForm::letters_and_digits:
        case ValueForm::country_code: break;  // patterns, above
        case ValueForm::euros:
            if (const std::optional<std::int64_t> cents = input::amount_in_cents(value)) {
                if (*cents < 0) return "mag niet negatief zijn";
                if (*cents >= fields::sending::cents_limit) return "bedrag te groot";
            }
            break;
    }
    return nullptr;
}

// "U+000B".
std::string code_point_name(char32_t code) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name = "U+";
    int digits = code > 0xFFFF ? 6 : 4;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) name.push_back(hex[(code >> shift) & 0xF]);
    return name;
}

std::string unwritable_message(char32_t code) {
    return "bevat het onzichtbare teken " + code_point_name(code) +
           ", dat de aangifte niet kan bevatten (bv. een regeleinde uit een tekstverwerker): "
           "verwijder het of vervang het door een spatie";
}

}  // namespace

std::string readable_text(std::string_view text, fields::CharacterRule carries) {
    std::optional<fields::Uncarried> found = carries(text);
    if (!found) return std::string(text);
    std::string out;
    while (found) {
        out.append(text.substr(0, found->offset));
        out += "[" + code_point_name(found->code) + "]";
        text.remove_prefix(found->offset + found->length);
        found = carries(text);
    }
    out.append(text);
    return out;
}

std::size_t code_points(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool matches_whole(std::string_view pattern, std::string_view text) {
    static const std::vector<CompiledPattern> table_patterns = compile_table_patterns();
    for (const CompiledPattern& known : table_patterns)
        if (known.text == pattern) return known.regex->ok() && RE2::FullMatch(text, *known.regex);
    const RE2 regex(pattern, RE2::Quiet);
    return regex.ok() && RE2::FullMatch(text, regex);
}

void check_value(const RuleSet& rules, const CellValue& value, std::vector<std::string>& messages,
                 fields::CharacterRule carries) {
    if (std::holds_alternative<std::monostate>(value)) {
        if (!rules.nullable) messages.emplace_back("verplicht veld");
        return;
    }
    const std::size_t messages_before = messages.size();
    if (rules.only_empty != nullptr) {
        messages.emplace_back(rules.only_empty);
        return;
    }
    // Length and pattern messages on a value of the wrong kind would only confuse.
    if (!has_type(rules.type, value)) {
        messages.emplace_back(type_message(rules.type));
        return;
    }
    const auto* text = std::get_if<std::string>(&value);
    if (text != nullptr && (rules.minlength || rules.maxlength)) {
        const std::size_t count = code_points(*text);
        if (rules.minlength && count < static_cast<std::size_t>(*rules.minlength))
            messages.push_back(length_message("minimaal", *rules.minlength));
        if (rules.maxlength && count > static_cast<std::size_t>(*rules.maxlength))
            messages.push_back(length_message("maximaal", *rules.maxlength));
    }
    if (!rules.allowed.empty()) {
        bool found = false;
        for (const AllowedValue& allowed : rules.allowed) found = found || equals_allowed(value, allowed);
        if (!found) messages.push_back(allowed_message(rules.allowed));
    }
    if (text != nullptr && rules.regex && !matches_whole(*rules.regex, *text))
        messages.push_back("voldoet niet aan het patroon " + std::string(*rules.regex));
    if (const char* message = limit_message(rules.limit, value)) messages.emplace_back(message);
    if (text != nullptr)
        if (const std::optional<fields::Uncarried> found = carries(*text))
            messages.push_back(unwritable_message(found->code));
    if (messages.size() == messages_before)
        if (const char* message = form_message(rules.form, value)) messages.emplace_back(message);
}

}  // namespace validation
