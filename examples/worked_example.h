// The worked example, two employees of a bakery: as plain values (the general data with
// run date 15-02-2024, and fiche rows 4 and 5), and as a clerk types it into the input
// template. The bundled example, the tests and the benchmark all start from it.
#pragma once

#include <vector>

#include "input/fiche_row.h"
#include "input/general_data.h"
#include "templates/input_template.h"

namespace examples {

// For income `year`, one of fields::income_years: 2023 as it always was; in a year that
// reads column Z the example has a bicycle's benefit on its second row, and in a year whose
// column O has no element (2024, without a kilometre zone) no kilometres.
input::GeneralData worked_general(int year = 2023);
std::vector<input::FicheRow> worked_rows(int year = 2023);

// The same values as typed into the input template's cells: column C of the general
// sheet, and the fiche sheet's rows; a date keeps its day only.
templates::FillIn worked_fill_in(int year = 2023);

}  // namespace examples
