#include "validation/cross_checks.h"

#include <cstdint>
#include <string>

namespace validation {
namespace {

using input::CellValue;

// The pieces every line is made of. They are only built for a line that is written.
std::string at(Coordinate coordinate) { return coordinate_text(coordinate); }
std::string text_of(const CellValue& value) { return input::value_text(value); }

// Every line: its prefix naming the cells, one blank, the check's message.
void write_line(ErrorReport& report, const std::string& prefix, const std::string& message) {
    append_error_line(report, prefix + " " + message);
}

// Exactly one of the two is empty: they belong together.
bool only_one_empty(const CellValue& a, const CellValue& b) { return is_empty(a) != is_empty(b); }

}  // namespace

bool is_empty(const CellValue& value) { return std::holds_alternative<std::monostate>(value); }

bool is_given(const CellValue& value) {
    if (is_empty(value)) return false;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole != 0;
    if (const auto* decimal = std::get_if<double>(&value)) return *decimal != 0.0;
    if (const auto* text = std::get_if<std::string>(&value)) return !text->empty();
    if (const auto* truth = std::get_if<bool>(&value)) return *truth;
    return true;
}

bool is_belgian(const CellValue& country) {
    if (const auto* whole = std::get_if<std::int64_t>(&country)) return *whole == 0 || *whole == 150;
    if (const auto* decimal = std::get_if<double>(&country)) return *decimal == 0.0 || *decimal == 150.0;
    return false;
}

void Check_postcode(ErrorReport& report, Coordinate belgian_at, Coordinate foreign_at, Coordinate country_at,
                    const CellValue& belgian_postcode, const CellValue& foreign_postcode,
                    const CellValue& country) {
    // The three conditions exclude one another: a row gets at most one of these lines.
    if (is_given(belgian_postcode) && is_given(foreign_postcode)) {
        write_line(report,
                   "Blad Fische28110: cel belgische_postcode: " + at(belgian_at) +
                       " cel buitenlandse_postcode: " + at(foreign_at),
                   "Field f2016_postcodebelgisch: " + text_of(belgian_postcode) +
                       " and field f2112_buitenlandspostnummer " + text_of(foreign_postcode) +
                       " can not be filled in both");
    }
    if (!is_belgian(country) && is_empty(foreign_postcode)) {
        write_line(report,
                   "Blad Fische28110: cel f2018_landwoonplaats: " + at(country_at) +
                       " cel buitenlandse_postcode: " + at(foreign_at),
                   "Field f2018_landwoonplaats: " + text_of(country) + " is niet Belgisch " +
                       " cel f2112_buitenlandspostnummer: " + at(foreign_at) + " " +
                       text_of(foreign_postcode) + " invullen");
    }
    if (is_belgian(country) && is_empty(belgian_postcode)) {
        write_line(report,
                   "Blad Fische28110: cel f2018_landwoonplaats: " + at(country_at) +
                       " cel belgische pstcode: " + at(belgian_at),
                   "Field ff2018_landwoonplaats: " + text_of(country) + " is Belgisch " +
                       " cel f2016_postcodebelgisch: " + at(belgian_at) + " " +
                       text_of(belgian_postcode) + " invullen");
    }
}

void Check_fiscaalnr(ErrorReport& report, Coordinate country_at, Coordinate tax_number_at,
                     const CellValue& country, const CellValue& foreign_tax_number) {
    if (is_empty(foreign_tax_number) || !is_belgian(country)) return;
    write_line(report,
               "Blad Fische28110: cel landwoonplaats: " + at(country_at) +
                   " cel fiscaalidentificat: " + at(tax_number_at),
               "Als fiscaal identificatie nummer ingevuld is moet in het buitenland wonen en can de "
               "landcode niet gelijk zijn aan 0 of 150" +
                   text_of(country) + " ");
}

namespace {

// The three checks of two cells that go together: one line when exactly one is empty.
struct PairTexts {
    const char* first_cell;   // "Blad Fische28110: cel f10_2058_km: "
    const char* second_cell;  // " cel f10_2071_totalevergoeding: "
    const char* first_name;   // "Fietsvergoeding km: "
    const char* second_name;  // " and Fietsvergoeding bedrag "
};

void check_together(ErrorReport& report, const PairTexts& texts, Coordinate first_at, Coordinate second_at,
                    const CellValue& first, const CellValue& second) {
    if (!only_one_empty(first, second)) return;
    write_line(report, texts.first_cell + at(first_at) + texts.second_cell + at(second_at),
               texts.first_name + text_of(first) + texts.second_name + text_of(second) + " steeds samen invullen");
}

}  // namespace

void Check_fietsvergoeding(ErrorReport& report, Coordinate km_at, Coordinate allowance_at,
                           const CellValue& km, const CellValue& allowance) {
    check_together(report,
                   {"Blad Fische28110: cel f10_2058_km: ", " cel f10_2071_totalevergoeding: ",
                    "Fietsvergoeding km: ", " and Fietsvergoeding bedrag "},
                   km_at, allowance_at, km, allowance);
}

void Check_aard(ErrorReport& report, Coordinate kind_at, Coordinate amount_at, const CellValue& kind,
                const CellValue& amount) {
    check_together(report,
                   {"Blad Fische28110: cel f10_2099_aard: ", " cel f10_2076_voordelenaardbedrag: ",
                    "Voordelen aard: ", " and Bedrag aard "},
                   kind_at, amount_at, kind, amount);
}

void Check_bezoldiging(ErrorReport& report, Coordinate pay_at, Coordinate tax_at, const CellValue& pay,
                       const CellValue& withholding_tax) {
    // This line has no "cel" before the first identifier, unlike the others.
    check_together(report,
                   {"Blad Fische28110: f10_2060_gewonebezoldiginge: ", " cel f10_2074_bedrijfsvoorheffing: ",
                    "Bezoldiging bedrag: ", " and Voorheffing "},
                   pay_at, tax_at, pay, withholding_tax);
}

void Check_identity(ErrorReport& report, Coordinate national_number_at, Coordinate birth_date_at,
                    Coordinate birthplace_at, Coordinate tax_number_at, const CellValue& national_number,
                    const CellValue& birth_date, const CellValue& birthplace,
                    const CellValue& foreign_tax_number) {
    if (!is_empty(national_number)) return;
    if (!is_empty(foreign_tax_number)) return;
    if (!is_empty(birth_date) && !is_empty(birthplace)) return;
    write_line(report,
               "Blad Fische28110: cel nationaalnr: " + at(national_number_at) + " cel geboortedatum: " +
                   at(birth_date_at) + " cel birthplace: " + at(birthplace_at) +
                   " cel fiscaalidentificat: " + at(tax_number_at),
               "Field: f2011_nationaalnr: " + text_of(national_number) +
                   " or field f2012_geboortedatum and f2105_birthplace  " + text_of(birth_date) + " " +
                   text_of(birthplace) + " or f10_2109_fiscaalidentificat: " + text_of(foreign_tax_number) +
                   " should be filled in");
}

}  // namespace validation
