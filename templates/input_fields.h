// What the input template says and checks about each cell the tool reads, derived from the
// catalogue of the fields: each entry check is the tightest of the field's rule and its
// elements' lengths, and each input message states that bound in words made from the same
// numbers, so that whatever the check lets through the tool takes as far as the cell's own
// rule goes.
#pragma once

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

// The entry check of a field with these rules, feeding these elements, in a cell of this format.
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
    std::string hint;   // the input message, the bound in words in place of "{}"
    std::string guide;  // the guide's text, the same
};

// The thirteen cells of the general sheet, by row.
std::vector<PreparedCell> general_cells();

// The fiche sheet's columns A to Y.
std::vector<PreparedCell> fiche_columns();

}  // namespace templates
