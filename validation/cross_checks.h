// The six checks across the fields of one fiche row. Each takes the coordinates of its
// cells, then their values in the same order, and appends one line when it finds its fault.
#pragma once

#include "input/cell_value.h"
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

void Check_postcode(ErrorReport& report, Coordinate belgian_at, Coordinate foreign_at, Coordinate country_at,
                    const input::CellValue& belgian_postcode, const input::CellValue& foreign_postcode,
                    const input::CellValue& country);

void Check_fiscaalnr(ErrorReport& report, Coordinate country_at, Coordinate tax_number_at,
                     const input::CellValue& country, const input::CellValue& foreign_tax_number);

void Check_fietsvergoeding(ErrorReport& report, Coordinate km_at, Coordinate allowance_at,
                           const input::CellValue& km, const input::CellValue& allowance);

void Check_aard(ErrorReport& report, Coordinate kind_at, Coordinate amount_at,
                const input::CellValue& kind, const input::CellValue& amount);

void Check_bezoldiging(ErrorReport& report, Coordinate pay_at, Coordinate tax_at,
                       const input::CellValue& pay, const input::CellValue& withholding_tax);

void Check_identity(ErrorReport& report, Coordinate national_number_at, Coordinate birth_date_at,
                    Coordinate birthplace_at, Coordinate tax_number_at,
                    const input::CellValue& national_number, const input::CellValue& birth_date,
                    const input::CellValue& birthplace, const input::CellValue& foreign_tax_number);

}  // namespace validation
