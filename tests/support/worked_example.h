// The two-employee worked example as plain values: the general data (run date
// 15-02-2024) and fiche rows 4 and 5, and the declaration text it must give.
#pragma once

#include <string>
#include <vector>

#include "input/fiche_row.h"
#include "input/general_data.h"

namespace fixture {

input::GeneralData worked_general();
std::vector<input::FicheRow> worked_rows();

// The expected declaration of the worked example, byte for byte.
std::string worked_example_xml();

}  // namespace fixture
