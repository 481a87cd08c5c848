#include "tests/support/check_digits.h"

#include <algorithm>

namespace fixture {
namespace {

bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long long number_of(std::string_view digits) {
    long long number = 0;
    for (char c : digits) number = number * 10 + (c - '0');
    return number;
}

}  // namespace

bool national_number_passes(std::string_view digits) {
    if (digits.size() != 11 || !all_digits(digits)) return false;
    const long long first_nine = number_of(digits.substr(0, 9)), check = number_of(digits.substr(9));
    return check == 97 - first_nine % 97 || check == 97 - (2'000'000'000LL + first_nine) % 97;
}

bool enterprise_number_passes(std::string_view digits) {
    if (digits.size() != 10 || !all_digits(digits) || digits[0] > '1') return false;
    return number_of(digits.substr(8)) == 97 - number_of(digits.substr(0, 8)) % 97;
}

}  // namespace fixture
