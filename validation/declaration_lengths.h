// The administration's length limits on the declaration's texts: each text the declaration
// would write is held to its element's length (fields/elements.h) after the field rules
// and before anything is written, so that a declaration the upload would refuse is never
// reported as made. The declaration makes the texts; these checks only read them.
#pragma once

#include <cstdint>

#include "fields/declaration_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "validation/error_report.h"

namespace validation {

// The texts that come from the general sheet: one line per cell whose text is too long
// for one of its elements, "Blad Algemeen: {'element': ['cel C3 ...']}".
void check_general_lengths(ErrorReport& report, const input::GeneralData& general,
                           const fields::DeclarationTexts& texts);

// The texts of one row's fiche record, for a row that passed its field rules and
// cross-field checks. One line per cell (or, for a computed total, per total) that gives
// a text too long, in the form of a field rule's line.
void check_fiche_lengths(ErrorReport& report, const input::FicheRow& row, const fields::DeclarationTexts& texts);

// The counts and control totals of the closing records, once every row passed; they come
// from rows `first_row` to `last_row` of the fiche sheet.
void check_total_lengths(ErrorReport& report, const fields::DeclarationTexts& texts, std::uint32_t first_row,
                         std::uint32_t last_row);

}  // namespace validation
