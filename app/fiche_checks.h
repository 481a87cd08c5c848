// The checks of the fiche sheet, fed one row at a time: each row against its rules, the
// texts of the record a passed row becomes against the limits of the year's format, the
// control totals of the passed rows, and the rule on wholly empty rows. Every failure is a
// line of the report; the checks only read the rows and write the report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "fields/catalogue.h"
#include "fields/declaration_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/fiche_amounts.h"
#include "output/writer.h"
#include "validation/error_report.h"
#include "validation/sheet_checks.h"

namespace app {

// Wholly empty rows are only counted until their run ends. An empty row's lines depend on
// nothing but its row number, so a short run is checked row by row then, in its place in
// the report, and a long one gets one line instead (validation::longest_listed_empty_run).
class FicheChecks {
public:
    // Holds the rows to the year's rules and to the limits of `writer`, the year's format;
    // where that format knows fiches by a key, no two rows may have one key.
    FicheChecks(const fields::IncomeYear& year, const input::GeneralData& general, validation::Checking checking,
                const output::Writer& writer, validation::ErrorReport& report)
        : year_(year), general_(general), checking_(checking), writer_(writer), report_(report) {}

    // The sheet's next row, in order. A row that is not empty first ends the empty run
    // before it.
    void row(const input::FicheRow& row);
    // The sheet ended: the empty run it ends with, the count of fiches and, when every row
    // passed, the lengths of the control totals. Called once, after the last row.
    void finish();

    // True as soon as the sheet is known to have errors: a line was written, or an empty
    // row was seen, whose lines come when its run ends (a wholly empty row fails the
    // required columns of every year, and a long run of them gets a line of its own).
    bool failed() const { return report_.lines > 0 || empty_rows_ > 0; }
    // The rows seen, each a fiche.
    std::size_t count() const { return count_; }
    // The control totals of the rows that passed, for the declaration's closing records;
    // nullopt once one of them no longer fits a 64-bit integer.
    std::optional<output::ControlTotals> totals() const;

private:
    // A row that is not empty, or one of a short empty run, as fiche number `sequence`.
    void check_row(const input::FicheRow& row, std::size_t sequence);
    // The empty rows just seen, if any: each row's lines, or one line for a long run.
    void end_empty_run();

    const fields::IncomeYear& year_;
    const input::GeneralData& general_;
    validation::Checking checking_;
    const output::Writer& writer_;
    validation::ErrorReport& report_;
    fields::DeclarationTexts texts_;  // scratch: one passed row's record texts at a time
    output::ControlTotals totals_;
    std::unordered_map<std::string, std::uint32_t> rows_by_key_;  // each passed row's fiche key, and its row
    bool totals_fit_ = true;
    std::size_t count_ = 0;
    std::uint32_t last_row_ = 0;    // the row number of the row seen last
    std::uint32_t empty_rows_ = 0;  // the rows seen last, all empty, not yet checked
};

}  // namespace app
