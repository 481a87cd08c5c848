// The income years for tests: the build's list of them.
#pragma once

#include <vector>

namespace fixture {

// The years of the build's FICHE_INCOME_YEARS (CMakeLists.txt): the input templates it
// makes, the files both packages ship and the schemas it looks for.
std::vector<int> build_income_years();

}  // namespace fixture
