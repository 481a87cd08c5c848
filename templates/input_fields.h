// What the input template says and checks about each cell the tool reads, derived from the
// catalogue of the fields: each entry check is the tightest of the field's rule and its
// elements' lengths, and each input message states that bound in words made from the same
// numbers, so that whatever the check lets through the tool takes as far as the cell's own
// rule goes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "fields/catalogue.h"

namespace templates {

// The entry check the spreadsheet program makes while the clerk types.
enum class Entry {
    none,
    list,            // one of the comma-separated `list`
    whole_between,   // a whole number from `min` to `max`
    number_between,  // any number from `min` to `max`
    length_between,  // a text of `min` to `max` characters
    date_between,    // a date from 1 January of year `min` to 31 December of year `max`
};

struct EntryRule {
    Entry kind = Entry::none;
    double min = 0;
    double max = 0;
    std::string list;
};

// The entry check of a field with these rules, feeding these elements, in a cell of this
// format. A column that must stay empty takes nothing: a text of no characters.
EntryRule entry_rule(const fields::RuleSet& rules, std::span<const fields::Element* const> elements,
                     fields::Format format);

// The bound of an entry check in words: "tekst van 1 tot 32 tekens", "getal van 4 cijfers",
// "bedrag in euro van -99.999.999,99 tot 999.999.999,99". A text of digits counts "cijfers".
std::string bound_words(const EntryRule& entry, bool digits);

// One cell of column C on the general sheet, or one column of the fiche sheet, as the
// template shows and checks it.
struct PreparedCell {
    int row = 0;  // general sheet: the row of its cell in column C
    const fields::SheetText* sheet = nullptr;
    EntryRule entry;
    std::string hint;     // the bound in words in place of "{}": row 3 or column D of the template
    std::string guide;    // the guide's text, the same
    std::string message;  // the input message: the hint, and the warning's meaning on a line of its own
    std::string warning;  // the warning's formula for the cell or the column's first data row; empty: none
};

// The longest input message and title that Excel shows (and keeps in a workbook it saves).
inline constexpr std::size_t max_message_length = 255;
inline constexpr std::size_t max_title_length = 32;
// The longest formula Excel's conditional formatting takes.
inline constexpr std::size_t max_warning_formula_length = 255;

// A warning's formula with its cell references written out: "{}" becomes `own`, "{A}" to
// "{Y}" that column's cell on `row`, each column fixed and the row left relative, so that a
// formula over a column's data rows reads each row's own cells.
std::string warning_formula(const char* formula, const std::string& own, int row);

// The thirteen cells of the general sheet, by row, in the template of `year`: its C3 takes
// that year only.
std::vector<PreparedCell> general_cells(const fields::IncomeYear& year);

// The fiche sheet's columns of `year`, from A.
std::vector<PreparedCell> fiche_columns(const fields::IncomeYear& year);

}  // namespace templates
