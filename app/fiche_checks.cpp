#include "app/fiche_checks.h"

#include "validation/declaration_lengths.h"

namespace app {

void FicheChecks::row(const input::FicheRow& row) {
    if (input::is_empty_row(row)) {
        ++empty_rows_;
    } else {
        end_empty_run();
        if (!report_.error) check_row(row, count_ + 1);
    }
    ++count_;
    last_row_ = row.rijnr;
}

void FicheChecks::finish() {
    if (!report_.error) end_empty_run();
    validation::check_fiche_count(report_, count_);
    // Totals that no longer fit are too long for the declaration already: the run says so
    // in a box of its own rather than a line per element.
    if (report_.lines == 0 && totals_fit_) {
        writer_.total_texts(totals_, texts_);
        validation::check_total_lengths(report_, texts_, input::first_data_row, last_row_);
    }
}

std::optional<output::ControlTotals> FicheChecks::totals() const {
    if (!totals_fit_) return std::nullopt;
    return totals_;
}

void FicheChecks::check_row(const input::FicheRow& row, std::size_t sequence) {
    const std::size_t lines_before = report_.lines;
    validation::check_fiche_row(report_, year_, row, checking_, writer_.first_uncarried);
    if (report_.lines != lines_before) return;
    // A row that passed its checks: its record's texts against the lengths, then its part
    // of the control totals.
    const auto volgnr = static_cast<std::int64_t>(sequence);
    output::FicheAmounts amounts;
    const bool amounts_fit = output::compute_fiche_amounts(year_, row, amounts, false);
    writer_.fiche_texts(year_, row, volgnr, amounts, texts_);
    validation::check_fiche_lengths(report_, row, texts_);
    if (writer_.record_key != nullptr && report_.lines == lines_before) {
        output::RecordKey key = writer_.record_key(year_, general_, row);
        const auto [first, added] = rows_by_key_.try_emplace(std::move(key.text), row.rijnr);
        if (!added) validation::check_one_fiche_per_key(report_, year_, row, key.column, first->second);
    }
    totals_fit_ = amounts_fit && output::add_to_totals(totals_, volgnr, amounts) && totals_fit_;
}

void FicheChecks::end_empty_run() {
    if (empty_rows_ == 0) return;
    // The sheet gives every row number once, in order, so the run is the rows up to the
    // one seen last.
    const std::uint32_t first = last_row_ - empty_rows_ + 1;
    if (empty_rows_ <= validation::longest_listed_empty_run) {
        input::FicheRow empty;
        for (std::uint32_t i = 0; i < empty_rows_ && !report_.error; ++i) {
            empty.rijnr = first + i;
            check_row(empty, count_ - empty_rows_ + 1 + i);
        }
    } else {
        validation::check_empty_run(report_, first, last_row_);
    }
    empty_rows_ = 0;
}

}  // namespace app
