// The print lines of the fiches, one per row in the sheet's order, for the print sheet's
// appender. The build hands each row's line on as it writes the row's record; with a copy
// of the fiche sheet the lines are a task of their own instead, which reads the copy beside
// the build. The print workbook is the same byte for byte either way.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "input/read_error.h"
#include "input/sheet_copy.h"
#include "input/value_text.h"
#include "output/fiche_amounts.h"
#include "output/print_line.h"
#include "xlsx/workbook.h"

namespace app {

// Where the lines go, one call per line: in a run, the print sheet's appender (a line it
// cannot keep fails the print workbook's save, so the run looks only there).
using PrintSink = std::function<void(std::span<const input::CellValue>)>;

// Fills `lijn` for fiche number `volgnr` and hands the year's slots to `sink`.
void hand_on_line(output::Lijn& lijn, const fields::IncomeYear& year, const input::GeneralData& general,
                  const input::FicheRow& row, std::int64_t volgnr, const output::FicheAmounts& amounts,
                  const PrintSink& sink);

// Every row of the fiche sheet's copy as a print line, until the rows end or `stop` is
// asked. The copy's read error, if any: the lines are then not whole.
input::ReadError append_print_lines(const xlsx::Workbook& workbook, const input::SheetCopy& copy,
                                    const fields::IncomeYear& year, const input::GeneralData& general,
                                    const PrintSink& sink, const std::stop_token& stop);

}  // namespace app
