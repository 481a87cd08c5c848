#include "tests/support/income_years.h"

namespace fixture {

std::vector<int> build_income_years() { return {FICHE_INCOME_YEARS}; }

}  // namespace fixture
