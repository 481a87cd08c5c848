/*
 * Fills one print line in the caller's buffer and passes it straight on.
 */
#include "app/print_lines.h"

namespace app {

void hand_on_line(output::Lijn& lijn, const fields::IncomeYear& year, const input::GeneralData& general,
                  const input::FicheRow& row, std::int64_t volgnr, const output::FicheAmounts& amounts,
                  const PrintSink& sink) {
    output::fill_lijn(lijn, year, general, row, volgnr, amounts);
    // The span only views `lijn`, so the sink must finish with the cells before `lijn` is
    // refilled.
    sink(std::span<const input::CellValue>(lijn).first(output::lijn_length(year)));
}

}  // namespace app
