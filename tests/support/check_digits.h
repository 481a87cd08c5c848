// The administration's check digits on national and enterprise numbers, which it checks
// at upload and the tool does not: the tests' own account of the rule, to hold the
// template's warnings and the guide's examples against.
#pragma once

#include <string_view>

namespace fixture {

// Eleven digits whose last two are 97 minus the first nine modulo 97, or (someone born from
// 2000 on) 97 minus "2" followed by the first nine, modulo 97.
bool national_number_passes(std::string_view digits);

// Ten digits, the first 0 or 1, the last two 97 minus the first eight modulo 97.
bool enterprise_number_passes(std::string_view digits);

}  // namespace fixture
