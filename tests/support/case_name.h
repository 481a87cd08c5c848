// Names for the cases of a parameterised test table whose rows carry a `name` text.
#pragma once

#include <string>
#include <string_view>

namespace fixture {

// gtest takes only letters, digits and '_' in a test's name: every other character becomes '_'.
inline std::string case_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    return out;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return case_name(info.param.name);
    }
};

}  // namespace fixture
