// The strict run's checks: blocking rules of the administration that the tool's own rules
// let through (fields::StrictCheck), for workbooks that no template coloured while they were
// typed. Each broken rule appends one line in the report's usual form; a normal run does
// not call them.
#pragma once

#include <string_view>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "validation/error_report.h"

namespace validation {

// Eleven digits whose last two are 97 minus the first nine modulo 97, or, for someone born
// from 2000 on, 97 minus "2" followed by the first nine, modulo 97.
bool national_number_passes(std::string_view digits);

// Ten digits, the first 0 or 1, the last two 97 minus the first eight modulo 97.
bool enterprise_number_passes(std::string_view digits);

// The general cells' strict checks: the enterprise number (C14) and the national number
// (C21), judged only when they hold as many digits as they should and nothing else (any
// other value is for their own rules).
void check_general_strict(ErrorReport& report, const fields::IncomeYear& year, const input::GeneralData& general);

// One fiche row's strict checks, in column order: the national number (A), the foreign tax
// number against it (K), the entry date against the leaving date (L, M); then the row as a
// whole: at least one amount.
void check_fiche_strict(ErrorReport& report, const fields::IncomeYear& year, const input::FicheRow& row);

}  // namespace validation
