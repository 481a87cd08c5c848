/*
 * Runs the checks on the general data and on one fiche row at a time: each value goes with its
 * field identifier to the field checks, then related cells go together to the cross checks.
 * Results are lines appended to the caller's ErrorReport; no function returns a verdict. Nothing
 * is remembered between calls, so the caller passes in the bounds of an empty run, the earlier row
 * with the same key and the row count.
 */
#include "validation/sheet_checks.h"

#include <cassert>
#include <string>

#include "settings/debug_log.h"
#include "validation/cross_checks.h"
#include "validation/field_checks.h"
#include "validation/schemas.h"
#include "validation/strict_checks.h"

namespace validation {
namespace {

// Takes the first source that is set, in the order cell, text, fixed, and returns the value as a
// copy. The cell and the text are pointers to members, so the table names a place that is read
// from the `general` passed in.
input::CellValue general_value(const fields::GeneralValue& source, const input::GeneralData& general) {
    if (source.cell != nullptr) return general.*source.cell;
    if (source.text != nullptr) return std::string(general.*source.text);
    assert(source.fixed != nullptr && "every general field names where its value comes from");
    // With NDEBUG the assert is gone; a field without a source then gives an empty text instead of
    // a string built from a null pointer.
    return std::string(source.fixed != nullptr ? source.fixed : "");
}

}  // namespace

void check_general_data(ErrorReport& report, const fields::IncomeYear& year, const input::GeneralData& general,
                        Checking checking, fields::CharacterRule carries) {
    for (const fields::GeneralField& field : fields::schema_algemeen(year))
        Validate_Algemeen(report, year, field.field_id, general_value(field.value, general), carries);
    if (checking == Checking::strict) check_general_strict(report, year, general);
}

void check_fiche_row(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row,
                     Checking checking, fields::CharacterRule carries) {
    using namespace input;
    const auto& columns = year.schema_28110;
    // One index serves the schema and the row, so row.values must hold at least as many values as
    // the year has columns.
    for (std::size_t index = 0; index < columns.size(); ++index)
        Validate_28110(report, year, {row.rijnr, index}, columns[index].field_id, row.values[index], carries);

    const auto cell = [&row](std::size_t index) { return Cell{{row.rijnr, index}, row.values[index]}; };
    Check_postcode(report, cell(pos_f2016_postcodebelgisch), cell(pos_f2112_buitenlandspostnummer),
                   cell(pos_f2018_landwoonplaats));
    Check_fiscaalnr(report, cell(pos_f2018_landwoonplaats), cell(pos_f10_2109_fiscaalidentificat));
    // Kilometres and the bicycle's allowance go together where the declaration has both.
    const fields::FicheField& km = columns[pos_f10_2058_km];
    const fields::FicheField& allowance = columns[pos_f10_2071_totalevergoeding];
    // Only the kilometres' element is tested, but the allowance's is dereferenced too: a year that
    // sets the first must set the second.
    if (km.element != nullptr)
        Check_fietsvergoeding(report, cell(pos_f10_2058_km), cell(pos_f10_2071_totalevergoeding), *km.element,
                              *allowance.element);
    Check_aard(report, cell(pos_f10_2099_aard), cell(pos_f10_2076_voordelenaardbedrag));
    Check_bezoldiging(report, cell(pos_f10_2060_gewonebezoldiginge), cell(pos_f10_2074_bedrijfsvoorheffing));
    Check_identity(report, cell(pos_f2011_nationaalnr), cell(pos_f2012_geboortedatum), cell(pos_f2105_birthplace),
                   cell(pos_f10_2109_fiscaalidentificat));
    // Comes last, so a row's strict lines follow its ordinary ones.
    if (checking == Checking::strict) check_fiche_strict(report, year, row);
}

// The run's length is not compared with longest_listed_empty_run here; that choice is the
// caller's. Rows 10 and 250 give "rijen 10 tot 250".
void check_empty_run(ErrorReport& report, std::uint32_t first, std::uint32_t last) {
    const std::string rows = std::to_string(first) + " tot " + std::to_string(last);
    settings::debug_line("empty rows --> %s", rows);
    append_error_line(report, "Blad Fische28110: rijen " + rows +
                                  " zijn leeg: verwijder deze rijen (Rijen verwijderen) of vul ze in");
}

void check_one_fiche_per_key(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row,
                             std::size_t column, std::uint32_t earlier) {
    const std::string message = "dezelfde werknemer als rij " + std::to_string(earlier) +
                                ": de zending neemt één fiche per werknemer en een tweede zou de eerste "
                                "vervangen; voeg de twee rijen samen tot één";
    // `column` picks both the identifier and the value shown, so it must be a valid index in both.
    // The span lends the one local message for the duration of this call.
    append_fiche_line(report, {row.rijnr, column}, year.schema_28110[column].field_id,
                      input::value_text(row.values[column]), std::span<const std::string>(&message, 1));
}

void check_fiche_count(ErrorReport& report, std::size_t rows) {
    // Only a count of zero adds the line; whether the rows passed their own checks plays no part.
    if (rows > 0) return;
    append_error_line(report,
                      "Blad Fische28110: het werkblad bevat geen fiches: vul vanaf rij 4 minstens één werknemer "
                      "in (de administratie weigert een aangifte zonder fiches)");
}

}  // namespace validation
