// The declaration document: the sending and declaration records, one fiche record per
// data row, the closing records with their control totals; laid out one item per line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fields/catalogue.h"
#include "fields/declaration_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"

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

// Appends `text` with "&", "<" and ">" escaped.
void append_escaped(std::string& out, std::string_view text);

// Items up to and including the start tag of Opgave32510 (XML declaration first).
void open_document(std::string& out, const input::GeneralData& general);

// Works out the record's cents and totals. Returns false when a computed total does not
// fit a 64-bit integer. Any row gives a record: a value without cents counts as 0, for the
// outputs are built beside the checks and may meet a row before the checks refuse it.
// `log` false leaves out the debug lines, for a look at the record before it is built.
[[nodiscard]] bool compute_fiche_amounts(const fields::IncomeYear& year, const input::FicheRow& row,
                                         FicheAmounts& amounts, bool log = true);

// Appends the row's Fiche28110 element for sequence number `volgnr`, with the elements of
// the year.
void append_fiche_record(std::string& out, const fields::IncomeYear& year, const input::GeneralData& general,
                         const input::FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts);

// Counts the record in: n, r8011, r8012, r8013. False when a total would overflow.
[[nodiscard]] bool add_to_totals(ControlTotals& totals, std::int64_t volgnr, const FicheAmounts& amounts);

// The end tags of Opgave32510 and Opgaven, both closing records and the last end tags,
// ending with a line feed.
void close_document(std::string& out, const input::GeneralData& general,
                    const ControlTotals& totals);

// The texts of the elements outside the fiche records that come from a general-sheet cell
// or are fixed, and the fiche records' own copies of general cells (f2002, f2005, f2007),
// once each, so that they can be held to their elements' lengths before anything is written.
void general_texts(const input::GeneralData& general, fields::DeclarationTexts& texts);

// The texts of the row's fiche record that do not come from the general sheet.
void fiche_texts(const fields::IncomeYear& year, const input::FicheRow& row, std::int64_t volgnr,
                 const FicheAmounts& amounts, fields::DeclarationTexts& texts);

// The counts and control totals of the two closing records.
void total_texts(const ControlTotals& totals, fields::DeclarationTexts& texts);

}  // namespace output
