// What the input template says and checks about each cell the tool reads: the general
// sheet's cells in column C and the fiche sheet's columns A to Y, as tables.
#pragma once

#include <array>

#include "input/fiche_row.h"

namespace templates {

// The number format a cell gets, so that what the clerk types has the kind the rules want.
enum class Format {
    general,  // as typed
    text,     // "@": digits stay text, leading zeros survive
    whole,    // "0"
    amount,   // "#,##0.00"
    date,     // "dd/mm/yyyy": a typed date becomes a date cell
};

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
    const char* list = nullptr;
};

// One cell of column C on the general sheet. The label doubles as the title of the
// cell's input message (at most 32 characters), the hint as its text.
struct GeneralField {
    int row;
    const char* label;  // column B
    const char* hint;   // column D: length, text or number, example
    Format format;
    EntryRule entry;
};

// One column of the fiche sheet, in the order the tool reads them. Row 2 holds the
// column's field identifier, input::fiche_field_ids at the same index.
struct FicheColumn {
    const char* title;  // row 1, also the input message's title (at most 32 characters)
    const char* hint;   // row 3, also the input message
    double width;
    Format format;
    EntryRule entry;
};

extern const std::array<GeneralField, 13> general_fields;
extern const std::array<FicheColumn, input::maxcols> fiche_columns;

}  // namespace templates
