// The six checks across the fields of one fiche row. Each takes the coordinates of its
// cells, then their values in the same order, and appends one line when it finds its fault.
#pragma once

#include "fields/elements.h"
#include "input/value_text.h"
#include "validation/error_report.h"
#include "validation/field_checks.h"

namespace validation {

// The three tests the checks are made of (not the filled test: the text "None" is a value).
// Empty: the cell has no value.
bool is_empty(const input::CellValue& value);
// Given: not empty, not the number zero, not an empty text, not false.
bool is_given(const input::CellValue& value);
// Belgian country code: a number equal to 0 or 150. A text never is, and neither is a truth
// value: it already fails its field rule, and we do not read it as 0 or 1.
bool is_belgian(const input::CellValue& country);

// A cell of the fiche row as a check sees it: where it stands, for the line, and what it
// holds. Each check takes its cells in the order its line names them.
struct Cell {
    Coordinate at;
    const input::CellValue& value;
};

void Check_postcode(ErrorReport& report, Cell belgian_postcode, Cell foreign_postcode, Cell country);
void Check_fiscaalnr(ErrorReport& report, Cell country, Cell foreign_tax_number);
// `km_element` and `allowance_element`: what the two columns feed in the year, named by the line.
void Check_fietsvergoeding(ErrorReport& report, Cell km, Cell allowance, const fields::Element& km_element,
                           const fields::Element& allowance_element);
void Check_aard(ErrorReport& report, Cell kind, Cell amount);
void Check_bezoldiging(ErrorReport& report, Cell pay, Cell withholding_tax);
void Check_identity(ErrorReport& report, Cell national_number, Cell birth_date, Cell birthplace,
                    Cell foreign_tax_number);

}  // namespace validation
