// The catalogue of the fields, one set per income year: for each general field and each
// fiche column, the rule the checks apply, the declaration element(s) it feeds with their
// length, and what the input template and the guide say about it; per year also how the
// fiche's totals are made up. Data only: the checks, the declaration, the print line, the
// templates and the guide's test all read it from here.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "fields/elements.h"
#include "fields/output_format.h"
#include "fields/rule_set.h"
#include "input/value_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"

namespace fields {

// The dates the template's entry checks let through, from 1 January of the first year to
// 31 December of the last: the declaration's date texts have room for any four-digit year,
// so these only keep typing errors out.
inline constexpr int first_date_year = 1900;
inline constexpr int last_date_year = 2099;

// The number format a cell of the template gets, so that what the clerk types has the kind
// the rules want.
enum class Format {
    general,  // as typed
    text,     // "@": digits stay text, leading zeros survive
    whole,    // "0"
    amount,   // "#,##0.00"
    date,     // "dd/mm/yyyy": a typed date becomes a date cell
};

// A mistake the administration refuses at upload, or flags, that the tool's own rules let
// through: the template colours the cell while the clerk types, and the tool neither warns
// nor refuses on it. `formula` is true for a cell to colour; it uses only functions that
// Excel and LibreOffice Calc share, by the English names the workbook stores. In it "{}"
// stands for the cell itself, "{A}" to "{Y}" for that column's cell on the same fiche row.
// A value the formula cannot judge (empty, wrong length, not digits) is not coloured: the
// entry checks and the tool speak about it.
struct Warning {
    const char* formula = nullptr;
    const char* meaning = nullptr;  // the line the input message adds: what the colour means
};

// A blocking rule of the administration that the tool's own rules let through. A strict run
// refuses a value that breaks it; a normal run converts it, since the administration's test
// sending tells the clerk too. Where the template colours the same mistake (the Warnings of
// A, C14 and C21, and the dates of L and M) the two are held to one table of cases. A fiche
// without any amount is refused in a strict run as well; it belongs to no single column.
enum class StrictCheck {
    none,
    national_number,       // 11 digits: the check digits
    enterprise_number,     // 10 digits: begins with 0 or 1, and the check digits
    entry_before_leaving,  // the entry date (this column) not after the leaving date (M)
    not_national_number,   // a foreign tax number other than the national number (A)
};

// What the template and the guide say about one cell or column. In `hint` and `guide`, "{}"
// stands for the bound of the template's entry check in words (made from the same numbers
// as the check); a hint of a choice from a list names the choices itself.
struct SheetText {
    const char* label = nullptr;  // general sheet: column B; fiche sheet: row 1; also the
                                  // input message's title (at most 32 characters)
    const char* hint = nullptr;   // the input message; general sheet: column D; fiche sheet: row 3
    Format format = Format::general;
    double width = 0;                // fiche sheet: the column's width
    const char* guide = nullptr;     // the guide's line: what goes in the cell or column
    const char* required = nullptr;  // fiche sheet: the guide's "Verplicht?"
    Warning warning = {};            // the template colours the cell where it holds
};

// Where the value of a general field comes from: exactly one of the three is set.
struct GeneralValue {
    input::CellValue input::GeneralData::*cell = nullptr;  // a cell of the general sheet
    std::string input::GeneralData::*text = nullptr;       // a text the run made (its date)
    const char* fixed = nullptr;                           // a fixed text of the run
};

// One line of schema_algemeen: a general field in the order the checks take them.
struct GeneralField {
    std::string_view field_id;
    GeneralValue value;
    RuleSet rules;
    // The elements that carry the cell's whole text (the employer name's two parts are cut
    // from it and are not among them); empty for a value the run supplies.
    std::span<const Element* const> elements = {};
    SheetText sheet = {};  // no label: a value the run supplies, not in the template
    StrictCheck strict = StrictCheck::none;
};

// One line of schema_28110: a column of the fiche sheet, by position.
struct FicheField {
    std::string_view field_id;  // the name of its own element
    RuleSet rules;
    const Element* element = nullptr;  // its own element in the fiche record
    SheetText sheet = {};
    StrictCheck strict = StrictCheck::none;
};

// The amount columns (by index) each computed total of a fiche adds up in one year.
struct FicheTotals {
    std::span<const std::size_t> f10_2062_totaal;
    std::span<const std::size_t> f10_2077_totaal;
    // f10_2059_totaalcontrole is f10_2062_totaal plus f10_2077_totaal plus these.
    std::span<const std::size_t> f10_2059_totaalcontrole;
    // Every column behind f10_2059_totaalcontrole once: those of 2062, of 2077, then its
    // own, in that order (the order a length line names them). Made from the three above.
    std::span<const std::size_t> f10_2059_columns;
};

// One income year the tool writes a declaration for.
struct IncomeYear {
    int year;
    // schema_28110 of that year: the fiche sheet's columns from A, by position. A column
    // without an element has no place in that year's declaration and must stay empty.
    std::span<const FicheField> schema_28110;
    FicheTotals totals;
    OutputFormat format;  // the format the administration takes that year's declaration in
};

// The years the tool writes, oldest first. The build's FICHE_INCOME_YEARS names the same
// years, for the templates the packages ship; a test holds the two together.
extern const std::span<const IncomeYear> income_years;

// schema_algemeen of `year`: the general fields in the order the checks take them, as its
// format takes them.
std::span<const GeneralField> schema_algemeen(const IncomeYear& year);

// The year C3 holds (2024 and 2024.0 alike); the oldest when it holds none of them, whose
// columns the fiche checks then use while C3's own rule refuses the value.
const IncomeYear& income_year_of(const input::CellValue& c3);

// The year `year`, which must be one of income_years.
const IncomeYear& income_year(int year);

}  // namespace fields
