#include "output/euro_amount.h"

namespace output {

// The library keeps a number with a fraction as a double and writes it with the fewest
// digits that read back as that double. Below the limit the cents are a double exactly,
// the division gives the double nearest the decimal, and a decimal of at most fifteen
// significant digits is the only one of that length that reads back as its nearest double:
// so the fewest digits are the decimal's own, which the library writes without an exponent
// (it does up to fifteen digits before the point). Its printer (Grisu2) is not proven to
// find the fewest digits for every double: tests/output/json_numbers_test.cpp holds it to
// them on every amount up to 100,000 euros and a spread up to the limit. Past the limit,
// cents of sixteen digits and more, amounts of one double would share its one text.
std::optional<nlohmann::json> euros(std::int64_t cents) {
    if (cents <= -euro_cents_exact_limit || cents >= euro_cents_exact_limit) return std::nullopt;
    return nlohmann::json(static_cast<double>(cents) / 100.0);
}

}  // namespace output
