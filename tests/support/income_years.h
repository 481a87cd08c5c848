// The income years for tests: the build's list of them, and what a year's columns look like
// as the catalogue has them, so that a test asks about a year's shape and not its number.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace fixture {

// The years of the build's FICHE_INCOME_YEARS (CMakeLists.txt): the input templates it
// makes, the files both packages ship and the schemas it looks for.
std::vector<int> build_income_years();
// The build's FICHE_JSON_LINES_FROM: the first year whose declaration is a JSON Lines
// sending, for which it looks for no XML Schema.
int build_json_lines_from();

// True when `year` (one of fields::income_years) reads `column`, a position as
// input::pos_..., into an element of its declaration: false beyond its last column and for
// a column that must stay empty.
bool has_column(int year, std::size_t column);

// True when a column of `year` feeds the element `name`.
bool writes_element(int year, std::string_view name);

}  // namespace fixture
