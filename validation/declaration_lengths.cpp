#include "validation/declaration_lengths.h"

#include <cmath>
#include <string>
#include <vector>

#include "input/conversions.h"
#include "validation/error_text.h"
#include "validation/field_checks.h"
#include "validation/rules.h"

namespace validation {

namespace {

using input::CellValue;
using fields::DeclarationText;
using fields::DeclarationTexts;
using fields::TextKind;

// The length of a text the declaration would carry, when it is more than its element
// takes; 0 when it fits.
std::size_t excess_length(const DeclarationText& found) {
    const std::size_t limit = found.element->max_length;
    const std::size_t length = code_points(found.text);
    return length > limit ? length : 0;
}

// "1.000.000.000": a power of ten with dots between the thousands, as the clerk writes it.
std::string power_of_ten_text(std::size_t exponent) {
    std::string digits = "1" + std::string(exponent, '0');
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, '.');
    return digits;
}

// A whole decimal that the cell shows with ".0": the digits to type instead, when they fit.
std::string whole_number_digits(const CellValue& value, std::size_t limit) {
    const auto* decimal = std::get_if<double>(&value);
    if (decimal == nullptr || std::trunc(*decimal) != *decimal || std::fabs(*decimal) >= 1e15) return "";
    const std::string digits = std::to_string(static_cast<long long>(*decimal));
    return digits.size() <= limit ? digits : "";
}

// "1 teken", "4 tekens".
std::string characters(std::size_t count) { return std::to_string(count) + (count == 1 ? " teken" : " tekens"); }

// What the clerk can do about it, by what the text is made of.
std::string hint(const DeclarationText& found, const CellValue* value, std::size_t limit) {
    const bool negative = !found.text.empty() && found.text[0] == '-';
    switch (found.kind) {
        case TextKind::cents:
            if (found.columns.empty()) return "verdeel de fiches over twee aangiften (twee Excel bestanden)";
            if (found.columns.size() > 1)
                return negative ? "samen moeten deze bedragen boven -" + power_of_ten_text(limit - 3) + " euro blijven"
                                : "samen moeten deze bedragen onder " + power_of_ten_text(limit - 2) + " euro blijven";
            return negative ? "een negatief bedrag moet boven -" + power_of_ten_text(limit - 3) + " euro blijven"
                            : "een bedrag moet onder " + power_of_ten_text(limit - 2) + " euro blijven";
        case TextKind::number:
            if (found.columns.empty()) return "verdeel de fiches over twee aangiften (twee Excel bestanden)";
            return negative ? "het getal moet boven -" + power_of_ten_text(limit - 1) + " blijven"
                            : "het getal moet onder " + power_of_ten_text(limit) + " blijven";
        case TextKind::text: break;
    }
    if (value == nullptr) return "kort de waarde in tot " + characters(limit);
    if (const std::string digits = whole_number_digits(*value, limit); !digits.empty())
        return "typ " + digits + " zonder decimalen";
    if (std::holds_alternative<input::DateTime>(*value)) return "de cel bevat een datum: typ de waarde als tekst";
    if (std::holds_alternative<std::int64_t>(*value) || std::holds_alternative<double>(*value))
        return "typ een getal van hoogstens " + std::to_string(limit) + " cijfers";
    return "kort de tekst in tot " + characters(limit);
}

// Texts up to this length are shown in the message; a longer one only by its length.
constexpr std::size_t shown_length = 50;

// "wordt in de aangifte 2023.0 (6 tekens), de administratie aanvaardt hier hoogstens 4
// tekens: typ 2023 zonder decimalen".
std::string length_message(const DeclarationText& found, std::size_t length, const CellValue* value) {
    const std::size_t limit = found.element->max_length;
    std::string message;
    if (found.kind != TextKind::text || length <= shown_length) {
        message = "wordt in de aangifte ";
        message += found.text;
        if (found.kind == TextKind::cents) message += " cent";
        message += " (" + characters(length) + ")";
    } else {
        message = "telt " + characters(length);
    }
    message += ", de administratie aanvaardt hier hoogstens " + characters(limit) + ": ";
    message += hint(found, value, limit);
    return message;
}

// "C3" for the general-sheet cell behind a member, "" for a text the system supplies.
std::string general_cell_name(const CellValue input::GeneralData::*member) {
    for (const input::GeneralCell& cell : input::general_cells)
        if (cell.member == member) return "C" + std::to_string(cell.row);
    return "";
}

void append_line(ErrorReport& report, std::string prefix, std::string_view element, const std::string& message) {
    const std::string messages[] = {message};
    prefix += error_text(element, messages);
    append_error_line(report, prefix);
}

}  // namespace

void check_general_lengths(ErrorReport& report, const input::GeneralData& general, const DeclarationTexts& texts) {
    // A cell feeds several elements: its first that is too long gives its one line.
    std::vector<const CellValue input::GeneralData::*> reported;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DeclarationText found = texts[i];
        const std::size_t length = excess_length(found);
        if (length == 0) continue;
        const CellValue* value = found.general_cell != nullptr ? &(general.*found.general_cell) : nullptr;
        if (found.general_cell != nullptr) {
            bool seen = false;
            for (const auto& member : reported) seen = seen || member == found.general_cell;
            if (seen) continue;
            reported.push_back(found.general_cell);
        }
        const std::string cell = general_cell_name(found.general_cell);
        append_line(report, "Blad Algemeen: ", found.element->name,
                    (cell.empty() ? "" : "cel " + cell + " ") + length_message(found, length, value));
    }
}

void check_fiche_lengths(ErrorReport& report, const input::FicheRow& row, const DeclarationTexts& texts) {
    std::array<bool, input::maxcols> reported{};
    const auto report_one = [&](const DeclarationText& found, std::size_t length) {
        // One line per cell; a total whose own amounts already have theirs adds nothing.
        bool seen = false;
        for (const std::size_t column : found.columns) seen = seen || reported[column];
        if (seen) return;
        std::string prefix = "Blad Fische28110: ";
        if (found.columns.empty()) prefix += "rij " + std::to_string(row.rijnr) + " ";
        const CellValue* value = nullptr;
        for (const std::size_t column : found.columns) {
            reported[column] = true;
            // A total names the amounts it adds up that are filled.
            if (found.columns.size() > 1 && !input::filled(row.values[column])) continue;
            value = &row.values[column];
            prefix += "cel:" + coordinate_text({row.rijnr, column}) + " value: ";
            const auto* text = std::get_if<std::string>(value);
            prefix += text != nullptr ? *text : input::value_text(*value);
            prefix += ' ';
        }
        append_line(report, prefix, found.element->name,
                    length_message(found, length, found.columns.size() == 1 ? value : nullptr));
    };
    // A cell's own element is reported before a total it feeds (a total comes earlier in
    // the record than some of its amounts).
    for (const bool totals : {false, true}) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const DeclarationText found = texts[i];
            if ((found.columns.size() > 1) != totals) continue;
            if (const std::size_t length = excess_length(found)) report_one(found, length);
        }
    }
}

void check_total_lengths(ErrorReport& report, const DeclarationTexts& texts, std::uint32_t first_row,
                         std::uint32_t last_row) {
    // The totals repeat one another: one line is enough.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DeclarationText found = texts[i];
        const std::size_t length = excess_length(found);
        if (length == 0) continue;
        append_line(report,
                    "Blad Fische28110: rijen " + std::to_string(first_row) + " tot " + std::to_string(last_row) + " ",
                    found.element->name, "het totaal van alle fiches " + length_message(found, length, nullptr));
        return;
    }
}

}  // namespace validation
