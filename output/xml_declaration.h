// The declaration in the administration's XML (income 2023 to 2025): the sending and
// declaration records, one fiche record per data row, the closing records with their
// control totals; laid out one item per line. The run reaches it through its writer's
// face (output/writer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fields/catalogue.h"
#include "fields/declaration_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/fiche_amounts.h"

namespace output {

// The first character of `text` the declaration cannot carry: one XML 1.0 has no place
// for, even as a character reference (a control character other than tab, line feed and
// carriage return, U+FFFE, U+FFFF, an encoded surrogate), or a byte that starts no valid
// UTF-8 sequence.
std::optional<fields::Uncarried> xml_first_uncarried(std::string_view text);

// Appends `text` with "&", "<" and ">" escaped.
void append_escaped(std::string& out, std::string_view text);

// Items up to and including the start tag of Opgave32510 (XML declaration first).
void open_document(std::string& out, const input::GeneralData& general);

// Appends the row's Fiche28110 element for sequence number `volgnr`, with the elements of
// the year.
void append_fiche_record(std::string& out, const fields::IncomeYear& year, const input::GeneralData& general,
                         const input::FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts);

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
