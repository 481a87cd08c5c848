// The order of the checks: the year's general fields in table order, and for one fiche row the
// cells of the year's columns in column order followed by the six cross-field checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "validation/error_report.h"

namespace validation {

// Which checks a run makes: its own rules, or these and the administration's blocking rules
// that they let through (validation/strict_checks.h), for a workbook no template coloured.
enum class Checking { normal, strict };

// Each general field of `year` (the year C3 holds) with the value the run checks: a cell
// of the general sheet, a fixed text ("1", "0", "0") or the run's date text; strict: then
// the strict checks. `carries` is
// the rule on characters of the year's format, which every text is held to.
void check_general_data(ErrorReport& report, const fields::IncomeYear& year, const input::GeneralData& general,
                        Checking checking, fields::CharacterRule carries);

// Validate_28110 for each of the year's columns at (row.rijnr, index), then Check_postcode,
// Check_fiscaalnr, Check_fietsvergoeding (in a year whose declaration has the kilometres),
// Check_aard, Check_bezoldiging, Check_identity; strict: then the row's strict checks.
void check_fiche_row(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row,
                     Checking checking, fields::CharacterRule carries);

// A run of wholly empty rows up to this length keeps each row's lines. A longer one is
// mostly a stray cell far below the data (a slip of the finger in row 1048576, a style left
// behind by a spreadsheet program), and seven lines a row would bury the report.
inline constexpr std::uint32_t longest_listed_empty_run = 100;

// The one line for a longer run, rows `first` to `last`: "Blad Fische28110: rijen <first>
// tot <last> zijn leeg: verwijder deze rijen (Rijen verwijderen) of vul ze in".
void check_empty_run(ErrorReport& report, std::uint32_t first, std::uint32_t last);

// A row whose fiche has the key of the fiche of row `earlier`, in a format where the second
// would replace the first: one line on the cell of `column` that names the employee,
// naming both rows.
void check_one_fiche_per_key(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row,
                             std::size_t column, std::uint32_t earlier);

// A fiche sheet without any data row would give a declaration without a fiche, which the
// administration refuses: one line says so.
void check_fiche_count(ErrorReport& report, std::size_t rows);

}  // namespace validation
