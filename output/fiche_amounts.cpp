#include "output/fiche_amounts.h"

#include <limits>
#include <string>

#include "input/conversions.h"
#include "settings/debug_log.h"

namespace output {

using namespace input;  // CellValue, FicheRow and the position constants

namespace {

// ---- checked sums -------------------------------------------------------------------

bool checked_add(std::int64_t& sum, std::int64_t value) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    if ((value > 0 && sum > max - value) || (value < 0 && sum < min - value)) return false;
    sum += value;
    return true;
}

// The conversion order decides the order of the "getDecimalInt" log lines: the two sums
// first (S, V, then Q, R), then the control total's own terms (P, T, W, Q, R), then the
// two compensations outside every total (Y, X), then the bicycle's benefit (Z, from
// income 2024). Q and R are converted twice on purpose.
constexpr std::size_t conversion_order[] = {
    pos_f10_2060_gewonebezoldiginge,
    pos_f10_2076_voordelenaardbedrag,
    pos_f10_2086_openbaargemeenschap,
    pos_f10_2088_andervervoermiddel,
    pos_f10_2071_totalevergoeding,
    pos_f10_2074_bedrijfsvoorheffing,
    pos_f10_2078_compensationamountwithoutstandards,
    pos_f10_2086_openbaargemeenschap,
    pos_f10_2088_andervervoermiddel,
    pos_f10_2200_compensationwithstandards,
    pos_f10_2201_compensationwithdocuments,
    pos_f10_2208_benefitprovisionbicycleorspeedpedelec,
};

// Adds the cents of `columns` to `sum`; false once it no longer fits.
bool add_columns(std::int64_t& sum, const FicheAmounts& amounts, std::span<const std::size_t> columns) {
    bool fits = true;
    for (const std::size_t column : columns) fits &= checked_add(sum, amounts.cents[column]);
    return fits;
}

// The debug log's lines of a fiche's amounts: a column's cents named after the element the
// year gives it, or a total. Not a slip: the log's fixed layout repeats the total and, last,
// the public transport amount.
struct AmountLine {
    std::size_t column;
    std::int64_t FicheAmounts::*total = nullptr;
};

constexpr AmountLine amount_lines[] = {
    {pos_f10_2086_openbaargemeenschap},
    {pos_f10_2088_andervervoermiddel},
    {0, &FicheAmounts::rek_f10_2077_totaal},
    {0, &FicheAmounts::rek_f10_2077_totaal},
    {pos_f10_2071_totalevergoeding},
    {pos_f10_2086_openbaargemeenschap},
};

}  // namespace

bool compute_fiche_amounts(const fields::IncomeYear& year, const FicheRow& row, FicheAmounts& amounts, bool log) {
    amounts = FicheAmounts{};
    for (const std::size_t column : conversion_order) {
        const CellValue& value = row.values[column];
        if (!input::filled(value)) continue;
        amounts.cents[column] = log ? input::getDecimalint(value) : input::amount_in_cents(value).value_or(0);
    }
    amounts.bedrijfsvoorheffing_filled = input::filled(row.values[pos_f10_2074_bedrijfsvoorheffing]);

    const fields::FicheTotals& totals = year.totals;
    bool fits = add_columns(amounts.rek_f10_2062_totaal, amounts, totals.f10_2062_totaal);
    fits &= add_columns(amounts.rek_f10_2077_totaal, amounts, totals.f10_2077_totaal);
    fits &= checked_add(amounts.rek_f10_2059_totaalcontrole, amounts.rek_f10_2062_totaal);
    fits &= checked_add(amounts.rek_f10_2059_totaalcontrole, amounts.rek_f10_2077_totaal);
    fits &= add_columns(amounts.rek_f10_2059_totaalcontrole, amounts, totals.f10_2059_totaalcontrole);

    if (log && settings::debug_enabled()) {
        for (const AmountLine& line : amount_lines) {
            if (line.total != nullptr) {
                settings::debug_line("rek_f10_2077_totaal %s", std::to_string(amounts.*line.total));
                continue;
            }
            const fields::Element* element = year.schema_28110[line.column].element;
            settings::debug_line("rek_" + std::string(element->name) + " %s", std::to_string(amounts.cents[line.column]));
        }
    }
    return fits;
}

bool add_to_totals(ControlTotals& totals, std::int64_t volgnr, const FicheAmounts& amounts) {
    ControlTotals next = totals;
    bool fits = checked_add(next.n, 1);
    fits &= checked_add(next.r8011_controletotaal, volgnr);
    fits &= checked_add(next.r8012_controletotaal, amounts.rek_f10_2059_totaalcontrole);
    if (amounts.bedrijfsvoorheffing_filled)
        fits &= checked_add(next.r8013_totaalvoorheffingen, amounts.cents[pos_f10_2074_bedrijfsvoorheffing]);
    if (!fits) return false;
    totals = next;
    return true;
}

}  // namespace output
