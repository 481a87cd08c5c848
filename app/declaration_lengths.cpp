#include "app/declaration_lengths.h"

#include <cmath>
#include <string>
#include <vector>

#include "input/conversions.h"
#include "validation/error_text.h"
#include "validation/field_checks.h"
#include "validation/rules.h"

namespace app {

// The lines take the form of the field rules' lines, written by the same helpers.
using namespace validation;

// clang-format off
const std::array<ElementLimit, 79> element_limits = {{
    {"v0002_inkomstenjaar", 4},
    {"v0010_bestandtype", 8},
    {"v0011_aanmaakdatum", 10},
    {"v0012_sequentieelnr", 4},
    {"v0014_naam", 41},
    {"v0015_adres", 32},
    {"v0016_postcode", 4},
    {"v0017_gemeente", 27},
    {"v0018_telefoonnummer", 12},
    {"v0021_contactpersoon", 34},
    {"v0022_taalcode", 1},
    {"v0023_emailadres", 44},
    {"v0024_nationaalnr", 10},
    {"v0025_typeenvoi", 1},
    {"v0028_landwoonplaats", 5},
    {"v0030_nationaalnummer", 11},
    {"a1002_inkomstenjaar", 4},
    {"a1005_registratienummer", 10},
    {"a1007_division", 4},
    {"a1011_naamnl1", 28},
    {"a1012_naamnl2", 31},
    {"a1013_adresnl", 32},
    {"a1014_postcodebelgisch", 4},
    {"a1015_gemeente", 27},
    {"a1016_landwoonplaats", 5},
    {"a1017_telefoonnummer", 12},
    {"a1019_contactpersoon", 34},
    {"a1020_taalcode", 1},
    {"a1038_emailadres", 44},
    {"r8002_inkomstenjaar", 4},
    {"r8005_registratienummer", 10},
    {"r8007_division", 4},
    {"r8010_aantalrecords", 8},
    {"r8011_controletotaal", 18},
    {"r8012_controletotaal", 18},
    {"r8013_totaalvoorheffingen", 18},
    {"r9002_inkomstenjaar", 4},
    {"r9010_aantallogbestanden", 8},
    {"r9011_totaalaantalrecords", 8},
    {"r9012_controletotaal", 18},
    {"r9013_controletotaal", 18},
    {"r9014_controletotaal", 18},
    {"f2002_inkomstenjaar", 4},
    {"f2005_registratienummer", 10},
    {"f2007_division", 4},
    {"f2008_typefiche", 5},
    {"f2009_volgnummer", 12},
    {"f2011_nationaalnr", 11},
    {"f2012_geboortedatum", 10},
    {"f2013_naam", 41},
    {"f2015_adres", 150},
    {"f2016_postcodebelgisch", 4},
    {"f2017_gemeente", 50},
    {"f2018_landwoonplaats", 5},
    {"f2027_taalcode", 1},
    {"f2028_typetraitement", 1},
    {"f2029_enkelopgave325", 1},
    {"f2105_birthplace", 27},
    {"f2112_buitenlandspostnummer", 12},
    {"f2114_voornamen", 15},
    {"f10_2041_overheidspersoneel", 1},
    {"f10_2055_datumvanindienstt", 10},
    {"f10_2056_datumvanvertrek", 10},
    {"f10_2058_km", 8},
    {"f10_2059_totaalcontrole", 13},
    {"f10_2060_gewonebezoldiginge", 11},
    {"f10_2062_totaal", 11},
    {"f10_2071_totalevergoeding", 11},
    {"f10_2074_bedrijfsvoorheffing", 11},
    {"f10_2076_voordelenaardbedrag", 11},
    {"f10_2077_totaal", 11},
    {"f10_2078_compensationamountwithoutstandards", 11},
    {"f10_2086_openbaargemeenschap", 11},
    {"f10_2088_andervervoermiddel", 11},
    {"f10_2099_aard", 15},
    {"f10_2109_fiscaalidentificat", 27},
    {"f10_2131_bedrijfsvoorheffingvanwerkgever", 11},
    {"f10_2200_compensationwithstandards", 11},
    {"f10_2201_compensationwithdocuments", 11},
}};
// clang-format on

std::size_t element_limit(std::string_view element) {
    for (const ElementLimit& limit : element_limits)
        if (limit.element == element) return limit.max_length;
    return 0;
}

namespace {

using input::CellValue;
using output::DeclarationText;
using output::TextKind;

// The length of a text the declaration would carry, when it is more than its element
// takes; 0 when it fits.
std::size_t excess_length(const DeclarationText& found) {
    const std::size_t limit = element_limit(found.element);
    const std::size_t length = code_points(found.text);
    return limit != 0 && length > limit ? length : 0;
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
    const std::size_t limit = element_limit(found.element);
    std::string message;
    if (found.kind != TextKind::text || length <= shown_length) {
        message = "wordt in de aangifte ";
        message += readable_text(found.text);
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

void check_general_lengths(ErrorReport& report, const input::GeneralData& general) {
    // A cell feeds several elements: its first that is too long gives its one line.
    std::vector<const CellValue input::GeneralData::*> reported;
    output::for_each_general_text(general, [&](const DeclarationText& found) {
        const std::size_t length = excess_length(found);
        if (length == 0) return;
        const CellValue* value = found.general_cell != nullptr ? &(general.*found.general_cell) : nullptr;
        if (found.general_cell != nullptr) {
            for (const auto& member : reported)
                if (member == found.general_cell) return;
            reported.push_back(found.general_cell);
        }
        const std::string cell = general_cell_name(found.general_cell);
        append_line(report, "Blad Algemeen: ", found.element,
                    (cell.empty() ? "" : "cel " + cell + " ") + length_message(found, length, value));
    });
}

bool check_fiche_lengths(ErrorReport& report, const input::FicheRow& row, std::int64_t volgnr,
                         output::ControlTotals& totals) {
    output::FicheAmounts amounts;
    const bool fits = output::compute_fiche_amounts(row, amounts, false);
    // The texts that are too long, kept to report a cell's own element before a total it
    // feeds (a total comes earlier in the record than some of its amounts).
    struct Overlong {
        DeclarationText found;
        std::string text;
        std::size_t length;
    };
    std::vector<Overlong> overlong;
    output::for_each_fiche_text(row, volgnr, amounts, [&](const DeclarationText& found) {
        if (const std::size_t length = excess_length(found)) overlong.push_back({found, std::string(found.text), length});
    });
    std::array<bool, input::maxcols> reported{};
    const auto report_one = [&](Overlong& o) {
        DeclarationText& found = o.found;
        found.text = o.text;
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
            prefix += text != nullptr ? readable_text(*text) : input::value_text(*value);
            prefix += ' ';
        }
        append_line(report, prefix, found.element,
                    length_message(found, o.length, found.columns.size() == 1 ? value : nullptr));
    };
    for (Overlong& o : overlong)
        if (o.found.columns.size() <= 1) report_one(o);
    for (Overlong& o : overlong)
        if (o.found.columns.size() > 1) report_one(o);
    return fits && output::add_to_totals(totals, volgnr, amounts);
}

void check_total_lengths(ErrorReport& report, const output::ControlTotals& totals, std::uint32_t first_row,
                         std::uint32_t last_row) {
    bool reported = false;  // the totals repeat one another: one line is enough
    output::for_each_total_text(totals, [&](const DeclarationText& found) {
        const std::size_t length = excess_length(found);
        if (length == 0 || reported) return;
        reported = true;
        append_line(report,
                    "Blad Fische28110: rijen " + std::to_string(first_row) + " tot " + std::to_string(last_row) + " ",
                    found.element, "het totaal van alle fiches " + length_message(found, length, nullptr));
    });
}

}  // namespace app
