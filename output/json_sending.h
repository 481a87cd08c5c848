// The sending in the administration's JSON Lines (income 2026 and later): one JSON object a
// line, each line ending in CR LF as the administration's own example sending does, on every
// platform. First the sender's contact and the employer, then for each fiche row the
// employee and the fiche that points to both by their keys. Amounts are numbers in euros made
// from the cents; the totals are the administration's to compute, so the sending has none.
// The run reaches it through its writer's face (output/writer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fields/catalogue.h"
#include "fields/declaration_text.h"
#include "fields/output_format.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/fiche_amounts.h"
#include "output/writer.h"

namespace output {

// The first character of `text` the sending cannot carry: a byte that starts no valid UTF-8
// sequence, or an encoded surrogate. Every other character a JSON text carries, escaped.
std::optional<fields::Uncarried> json_first_uncarried(std::string_view text);

// The contact's and the employer's lines.
void open_sending(std::string& out, const input::GeneralData& general);

// The row's employee and its fiche, as fiche number `volgnr` (which the sending does not
// carry: a fiche is known by its key).
void append_sending_fiche(std::string& out, const fields::IncomeYear& year, const input::GeneralData& general,
                          const input::FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts);

// Nothing: the administration computes the totals.
void close_sending(std::string& out, const input::GeneralData& general, const ControlTotals& totals);

// The texts of the contact's and the employer's lines that come from the general sheet, and
// those of the row's employee, each with the longest its schema takes; the totals have none.
void sending_general_texts(const input::GeneralData& general, fields::DeclarationTexts& texts);
void sending_fiche_texts(const fields::IncomeYear& year, const input::FicheRow& row, std::int64_t volgnr,
                         const FicheAmounts& amounts, fields::DeclarationTexts& texts);
void sending_total_texts(const ControlTotals& totals, fields::DeclarationTexts& texts);

// The keys. A corrected workbook sent again must replace each fiche, not add one, so a key
// follows from what the fiche is about and never from the row it stands in: the employer
// (its enterprise number and division), the employee (the national number, else the foreign
// tax number, else the name and birth date) and, for the fiche, the year.
std::string organisation_key(const input::GeneralData& general);
std::string contact_key(const input::GeneralData& general);
std::string person_key(const input::FicheRow& row);
std::string fiche_key(const fields::IncomeYear& year, const input::GeneralData& general, const input::FicheRow& row);
// The fiche's key with the column that names the employee, for the writer's face.
RecordKey sending_record_key(const fields::IncomeYear& year, const input::GeneralData& general,
                             const input::FicheRow& row);

}  // namespace output
