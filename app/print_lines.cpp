#include "app/print_lines.h"

namespace app {

void hand_on_line(output::Lijn& lijn, const fields::IncomeYear& year, const input::GeneralData& general,
                  const input::FicheRow& row, std::int64_t volgnr, const output::FicheAmounts& amounts,
                  const PrintSink& sink) {
    output::fill_lijn(lijn, year, general, row, volgnr, amounts);
    sink(std::span<const input::CellValue>(lijn).first(output::lijn_length(year)));
}

input::ReadError append_print_lines(const xlsx::Workbook& workbook, const input::SheetCopy& copy,
                                    const fields::IncomeYear& year, const input::GeneralData& general,
                                    const PrintSink& sink, const std::stop_token& stop) {
    input::ReadError error;
    auto rows = input::FicheRows::open(workbook, year.schema_28110.size(), error, &copy);
    if (!rows) return error;
    input::FicheRow row;
    output::FicheAmounts amounts;
    output::Lijn lijn = output::init_lijn();
    // The sequence number is the row's place, as in the build. The build writes the log's
    // lines of the amounts; these are worked out again without them.
    for (std::int64_t volgnr = 1; !stop.stop_requested() && rows->next(row); ++volgnr) {
        (void)output::compute_fiche_amounts(year, row, amounts, false);
        hand_on_line(lijn, year, general, row, volgnr, amounts, sink);
    }
    return rows->error();
}

}  // namespace app
