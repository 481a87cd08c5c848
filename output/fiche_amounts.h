// The numbers of the declaration, whatever its format: the cents of a fiche's amount
// columns, the three totals the fiche's record computes, and the control totals of the
// whole sending. The checks, the print line and every writer read them from here.
#pragma once

#include <array>
#include <cstdint>

#include "fields/catalogue.h"
#include "input/fiche_row.h"

namespace output {

// What one fiche record is made of besides its texts: the cents of its amount columns (0
// when the cell is not filled, and in every other column) and its three computed totals.
struct FicheAmounts {
    std::array<std::int64_t, input::maxcols> cents{};  // by column
    std::int64_t rek_f10_2062_totaal = 0;
    std::int64_t rek_f10_2077_totaal = 0;
    std::int64_t rek_f10_2059_totaalcontrole = 0;
    bool bedrijfsvoorheffing_filled = false;  // T filled: counts for r8013
};

// n and the three running sums of the closing records.
struct ControlTotals {
    std::int64_t n = 0;
    std::int64_t r8011_controletotaal = 0;
    std::int64_t r8012_controletotaal = 0;
    std::int64_t r8013_totaalvoorheffingen = 0;
};

// Works out the record's cents and totals. Returns false when a computed total does not
// fit a 64-bit integer. Any row gives a record: a value without cents counts as 0, for the
// outputs are built beside the checks and may meet a row before the checks refuse it.
// `log` false leaves out the debug lines, for a look at the record before it is built.
[[nodiscard]] bool compute_fiche_amounts(const fields::IncomeYear& year, const input::FicheRow& row,
                                         FicheAmounts& amounts, bool log = true);

// Counts the record in: n, r8011, r8012, r8013. False when a total would overflow.
[[nodiscard]] bool add_to_totals(ControlTotals& totals, std::int64_t volgnr, const FicheAmounts& amounts);

}  // namespace output
