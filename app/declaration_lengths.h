// The administration's length limits: the longest text it takes in each element the
// declaration writes, and the check of the declaration's texts against them, made after
// the field rules and before anything is written, so that a declaration the upload would
// refuse is never reported as made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/declaration.h"
#include "validation/error_report.h"

namespace app {

struct ElementLimit {
    std::string_view element;
    std::size_t max_length;  // in characters
};

// Every text element the declaration writes, with the maxLength of its type in the
// administration's schema for income year 2023 (kept there as comments, but applied at
// upload).
extern const std::array<ElementLimit, 79> element_limits;

// The limit of an element, or 0 when it has none in the table.
std::size_t element_limit(std::string_view element);

// The texts that come from the general sheet: one line per cell whose text is too long
// for one of its elements, "Blad Algemeen: {'element': ['cel C3 ...']}".
void check_general_lengths(validation::ErrorReport& report, const input::GeneralData& general);

// The texts of one row's fiche record, for a row that passed its field rules and
// cross-field checks; `volgnr` is its sequence number. One line per cell (or, for a
// computed total, per total) that gives a text too long, in the form of a field rule's
// line. Counts the record into `totals`; false when a total no longer fits (the row's
// amounts are then too long for the declaration already).
bool check_fiche_lengths(validation::ErrorReport& report, const input::FicheRow& row, std::int64_t volgnr,
                         output::ControlTotals& totals);

// The counts and control totals of the closing records, once every row passed; they come
// from rows `first_row` to `last_row` of the fiche sheet.
void check_total_lengths(validation::ErrorReport& report, const output::ControlTotals& totals, std::uint32_t first_row,
                         std::uint32_t last_row);

}  // namespace app
