// The face every declaration format shows the run: the run, the paths, the sweep and the
// checks reach a format only through the writer its income year names
// (fields::IncomeYear::format), never by its name. A writer makes the text of its file in
// three steps (begin, one record per fiche row, end with the control totals), says what its
// file is called, and holds its own limits: the texts it would write, each with the longest
// the administration takes, and the characters it cannot carry, for the checks to refuse
// before anything is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fields/catalogue.h"
#include "files/files.h"
#include "fields/declaration_text.h"
#include "fields/output_format.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/fiche_amounts.h"

namespace output {

// The key the administration knows a fiche by, and the column of the row that names its
// employee (the national number, the foreign tax number or the name).
struct RecordKey {
    std::string text;
    std::size_t column;
};

struct Writer {
    fields::OutputFormat format;
    // The declaration is the input's path with this in place of its extension.
    std::string_view suffix;
    // How its file is written: text, the platform's line ends; binary, the line ends the
    // writer writes itself, the same bytes on every platform.
    files::Mode mode;

    // The text up to the first record.
    void (*begin)(std::string& out, const input::GeneralData& general);
    // One fiche row's record, as fiche number `volgnr` of the sending.
    void (*record)(std::string& out, const fields::IncomeYear& year, const input::GeneralData& general,
                   const input::FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts);
    // The rest, closed with the checks' control totals.
    void (*end)(std::string& out, const input::GeneralData& general, const ControlTotals& totals);

    // The texts outside the records that come from the general sheet or are fixed; those of
    // one row's record; those of the totals: each with its element's length.
    void (*general_texts)(const input::GeneralData& general, fields::DeclarationTexts& texts);
    void (*fiche_texts)(const fields::IncomeYear& year, const input::FicheRow& row, std::int64_t volgnr,
                        const FicheAmounts& amounts, fields::DeclarationTexts& texts);
    void (*total_texts)(const ControlTotals& totals, fields::DeclarationTexts& texts);
    // The first character of a text the file cannot carry.
    fields::CharacterRule first_uncarried;
    // The key of a row's fiche, where the format knows fiches by a key and a fiche sent under
    // a key already sent replaces the first: two rows with one key cannot go in one file.
    // nullptr where each fiche is one of its own.
    RecordKey (*record_key)(const fields::IncomeYear& year, const input::GeneralData& general,
                            const input::FicheRow& row) = nullptr;
};

// The writer of the format `year` takes.
const Writer& writer_of(const fields::IncomeYear& year);

// Every format's writer, once each.
std::span<const Writer* const> writers();

}  // namespace output
