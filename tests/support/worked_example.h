// The declaration text the worked example (examples/worked_example.h) must give.
#pragma once

#include <string>
#include <vector>

#include "examples/worked_example.h"
#include "input/fiche_row.h"
#include "input/general_data.h"

namespace fixture {

// The expected declaration of the worked example, byte for byte.
std::string worked_example_xml();

// The whole declaration for `rows`, built as the run builds it for the year in C3 (every
// record must fit).
std::string declaration_of(const input::GeneralData& general, const std::vector<input::FicheRow>& rows);

// The file the run writes for `rows`: declaration_of, with the platform's line ends where
// the year's writer writes text.
std::string declaration_file_of(const input::GeneralData& general, const std::vector<input::FicheRow>& rows);

}  // namespace fixture
