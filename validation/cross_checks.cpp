#include "validation/cross_checks.h"

#include <cstdint>
#include <string>

#include "fields/elements.h"

namespace validation {
namespace {

using input::CellValue;
namespace el = fields::el;

// The field identifiers the lines name, from the catalogue of the fields.
std::string id(const fields::Element& element) { return std::string(element.name); }

// The pieces every line is made of. They are only built for a line that is written.
std::string at(Cell cell) { return coordinate_text(cell.at); }
std::string text_of(Cell cell) { return input::value_text(cell.value); }

// Every line: its prefix naming the cells, one blank, the check's message.
void write_line(ErrorReport& report, const std::string& prefix, const std::string& message) {
    append_error_line(report, prefix + " " + message);
}

// Exactly one of the two is empty: they belong together.
bool only_one_empty(Cell a, Cell b) { return is_empty(a.value) != is_empty(b.value); }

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

void Check_postcode(ErrorReport& report, Cell belgian_postcode, Cell foreign_postcode, Cell country) {
    // The three conditions exclude one another: a row gets at most one of these lines.
    if (is_given(belgian_postcode.value) && is_given(foreign_postcode.value)) {
        write_line(report,
                   "Blad Fische28110: cel belgische_postcode: " + at(belgian_postcode) +
                       " cel buitenlandse_postcode: " + at(foreign_postcode),
                   "Field " + id(el::f2016_postcodebelgisch) + ": " + text_of(belgian_postcode) +
                       " and field " + id(el::f2112_buitenlandspostnummer) + " " + text_of(foreign_postcode) +
                       " can not be filled in both");
    }
    if (!is_belgian(country.value) && is_empty(foreign_postcode.value)) {
        write_line(report,
                   "Blad Fische28110: cel " + id(el::f2018_landwoonplaats) + ": " + at(country) +
                       " cel buitenlandse_postcode: " + at(foreign_postcode),
                   "Field " + id(el::f2018_landwoonplaats) + ": " + text_of(country) + " is niet Belgisch " +
                       " cel " + id(el::f2112_buitenlandspostnummer) + ": " + at(foreign_postcode) + " " +
                       text_of(foreign_postcode) + " invullen");
    }
    if (is_belgian(country.value) && is_empty(belgian_postcode.value)) {
        write_line(report,
                   "Blad Fische28110: cel " + id(el::f2018_landwoonplaats) + ": " + at(country) +
                       " cel belgische pstcode: " + at(belgian_postcode),
                   // "ff": the line has always read so.
                   "Field f" + id(el::f2018_landwoonplaats) + ": " + text_of(country) + " is Belgisch " +
                       " cel " + id(el::f2016_postcodebelgisch) + ": " + at(belgian_postcode) + " " +
                       text_of(belgian_postcode) + " invullen");
    }
}

void Check_fiscaalnr(ErrorReport& report, Cell country, Cell foreign_tax_number) {
    if (is_empty(foreign_tax_number.value) || !is_belgian(country.value)) return;
    write_line(report,
               "Blad Fische28110: cel landwoonplaats: " + at(country) +
                   " cel fiscaalidentificat: " + at(foreign_tax_number),
               "Als fiscaal identificatie nummer ingevuld is moet in het buitenland wonen en can de "
               "landcode niet gelijk zijn aan 0 of 150" +
                   text_of(country) + " ");
}

namespace {

// The three checks of two cells that go together: one line when exactly one is empty.
struct PairTexts {
    std::string first_cell;   // "Blad Fische28110: cel f10_2058_km: "
    std::string second_cell;  // " cel f10_2071_totalevergoeding: "
    const char* first_name;   // "Fietsvergoeding km: "
    const char* second_name;  // " and Fietsvergoeding bedrag "
};

// "Blad Fische28110: cel f10_2058_km: " and " cel f10_2071_totalevergoeding: "
std::string first_cell(const fields::Element& element) { return "Blad Fische28110: cel " + id(element) + ": "; }
std::string second_cell(const fields::Element& element) { return " cel " + id(element) + ": "; }

// Called only when exactly one is empty, so that a passing row builds no texts.
void check_together(ErrorReport& report, const PairTexts& texts, Cell first, Cell second) {
    write_line(report, texts.first_cell + at(first) + texts.second_cell + at(second),
               texts.first_name + text_of(first) + texts.second_name + text_of(second) + " steeds samen invullen");
}

}  // namespace

void Check_fietsvergoeding(ErrorReport& report, Cell km, Cell allowance, const fields::Element& km_element,
                           const fields::Element& allowance_element) {
    if (!only_one_empty(km, allowance)) return;
    check_together(report,
                   {first_cell(km_element), second_cell(allowance_element), "Fietsvergoeding km: ",
                    " and Fietsvergoeding bedrag "},
                   km, allowance);
}

void Check_aard(ErrorReport& report, Cell kind, Cell amount) {
    if (!only_one_empty(kind, amount)) return;
    check_together(report,
                   {first_cell(el::f10_2099_aard), second_cell(el::f10_2076_voordelenaardbedrag), "Voordelen aard: ",
                    " and Bedrag aard "},
                   kind, amount);
}

void Check_bezoldiging(ErrorReport& report, Cell pay, Cell withholding_tax) {
    // This line has no "cel" before the first identifier, unlike the others.
    if (!only_one_empty(pay, withholding_tax)) return;
    check_together(report,
                   {"Blad Fische28110: " + id(el::f10_2060_gewonebezoldiginge) + ": ",
                    second_cell(el::f10_2074_bedrijfsvoorheffing), "Bezoldiging bedrag: ", " and Voorheffing "},
                   pay, withholding_tax);
}

void Check_identity(ErrorReport& report, Cell national_number, Cell birth_date, Cell birthplace,
                    Cell foreign_tax_number) {
    if (!is_empty(national_number.value)) return;
    if (!is_empty(foreign_tax_number.value)) return;
    if (!is_empty(birth_date.value) && !is_empty(birthplace.value)) return;
    write_line(report,
               "Blad Fische28110: cel nationaalnr: " + at(national_number) + " cel geboortedatum: " +
                   at(birth_date) + " cel birthplace: " + at(birthplace) +
                   " cel fiscaalidentificat: " + at(foreign_tax_number),
               "Field: " + id(el::f2011_nationaalnr) + ": " + text_of(national_number) + " or field " +
                   id(el::f2012_geboortedatum) + " and " + id(el::f2105_birthplace) + "  " + text_of(birth_date) +
                   " " + text_of(birthplace) + " or " + id(el::f10_2109_fiscaalidentificat) + ": " +
                   text_of(foreign_tax_number) +
                   " should be filled in");
}

}  // namespace validation
