// The print lines of the fiches, one per row in the sheet's order, for the print sheet's
// appender: the build hands the rows on a batch at a time (app/output_build.h), and each
// batch's task fills and appends their lines here.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "input/value_text.h"
#include "output/fiche_amounts.h"
#include "output/print_line.h"

namespace app {

// Where the lines go, one call per line: in a run, the print sheet's appender (a line it
// cannot keep fails the print workbook's save, so the run looks only there).
using PrintSink = std::function<void(std::span<const input::CellValue>)>;

// Fills `lijn` for fiche number `volgnr` and hands the year's slots to `sink`.
void hand_on_line(output::Lijn& lijn, const fields::IncomeYear& year, const input::GeneralData& general,
                  const input::FicheRow& row, std::int64_t volgnr, const output::FicheAmounts& amounts,
                  const PrintSink& sink);

}  // namespace app
