// Euro amounts as JSON numbers: nlohmann::json writes the exact decimal of the cents, on
// every amount up to 100,000 euros and a spread up to the limit, refuses what it could not
// write exactly, and the administration's JSON Schemas accept what it writes.
#include "output/euro_amount.h"

#include "tests/support/case_name.h"
#include "tests/support/schema.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using output::euro_cents_exact_limit;
using output::euros;

// The decimal of `cents` / 100 by integer arithmetic, whole euros as "N.0" and a round
// tenth as "N.5", as the library writes a double.
std::string decimal_text(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t size = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string text = (negative ? "-" : "") + std::to_string(size / 100) + ".";
    const std::uint64_t part = size % 100;
    text.push_back(static_cast<char>('0' + part / 10));
    if (part % 10 != 0) text.push_back(static_cast<char>('0' + part % 10));
    return text;
}

// The text euros() writes for `cents`, or "(refused)".
std::string written(std::int64_t cents) {
    const std::optional<nlohmann::json> number = euros(cents);
    return number ? number->dump() : "(refused)";
}

struct AmountCase {
    const char* name;
    std::int64_t cents;
    const char* text;  // "(refused)" when euros() must give no number
};

// The largest amounts the rules let through (NumberLimit::amount: cents that fit a 64-bit
// integer), from a whole number and from a decimal below 2^63 cents.
constexpr std::int64_t largest_whole_cents = std::numeric_limits<std::int64_t>::max() / 100 * 100;
constexpr std::int64_t largest_decimal_cents = std::numeric_limits<std::int64_t>::max() - 1023;

const AmountCase amount_cases[] = {
    {"zero", 0, "0.0"},
    {"one cent", 1, "0.01"},
    {"ten cents", 10, "0.1"},
    {"whole euros", 10000, "100.0"},
    {"the example's amount", 187093, "1870.93"},
    {"largest amount of the XML zones", 99999999999, "999999999.99"},
    {"largest exact amount", euro_cents_exact_limit - 1, "9999999999999.99"},
    {"a negative amount", -187093, "-1870.93"},
    {"first amount past the exact ones", euro_cents_exact_limit, "(refused)"},
    {"first negative amount past the exact ones", -euro_cents_exact_limit, "(refused)"},
    {"largest whole amount the rules let through", largest_whole_cents, "(refused)"},
    {"largest decimal amount the rules let through", largest_decimal_cents, "(refused)"},
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class EuroAmount : public testing::TestWithParam<AmountCase> {};

TEST_P(EuroAmount, WritesTheDecimalOrRefuses) {
    const AmountCase& c = GetParam();
    EXPECT_EQ(written(c.cents), c.text) << c.cents << " cents";
}

INSTANTIATE_TEST_SUITE_P(Amounts, EuroAmount, testing::ValuesIn(amount_cases), fixture::CaseName{});

// The amounts swept, each handed to `check`: every one up to 100,000 euros, and from there
// to the limit a spread over every magnitude (a fixed pseudo-random draw per decade) and
// around each power of two, where the spacing of the doubles changes.
template <class Check>
void sweep_cents(Check check) {
    for (std::int64_t c = 0; c <= 10'000'000; ++c) check(c);
    std::uint64_t state = 0;  // splitmix64
    auto next = [&state] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    };
    for (std::int64_t decade = 10'000'000; decade < euro_cents_exact_limit; decade *= 10)
        for (int i = 0; i < 100'000; ++i) check(decade + static_cast<std::int64_t>(next() % (9 * static_cast<std::uint64_t>(decade))));
    for (std::int64_t power = std::int64_t{1} << 23; power < euro_cents_exact_limit; power <<= 1)
        for (std::int64_t c = power - 100; c <= power + 100; ++c) check(c);
    for (std::int64_t c = euro_cents_exact_limit - 10'000; c < euro_cents_exact_limit; ++c) check(c);
}

TEST(EuroAmountSweep, EveryAmountIsWrittenAsItsExactDecimal) {
    int wrong = 0;
    sweep_cents([&wrong](std::int64_t c) {
        const std::string expected = decimal_text(c);
        const std::string text = written(c);
        if (text != expected && ++wrong <= 10) ADD_FAILURE() << c << " cents written " << text << ", not " << expected;
    });
    EXPECT_EQ(wrong, 0) << "amounts written other than as their exact decimal";
}

// A fiche line made by the library with euros() is accepted by the administration's schema,
// whose "multipleOf": 0.01 the check judges in exact decimals; an amount past the cent is not.
TEST(EuroAmountSchema, TheFicheSchemaAcceptsTheAmountsWritten) {
    auto fiche = [](const char* key) {
        return nlohmann::json{{"$s", "urn:f:d:2026:10:2"}, {"k", key}, {"c", "contact"}, {"d", "employer"}};
    };
    nlohmann::json ours = fiche("amounts-written");
    const char* const zones[] = {"2060", "2076", "2078", "2086", "2088", "2131", "2201", "2207"};
    const std::int64_t cents[] = {187093, 7, 29, 115, 1999, 1, 10000, 99999999999};
    for (std::size_t i = 0; i < std::size(zones); ++i) ours[zones[i]] = *euros(cents[i]);
    nlohmann::json past_the_cent = fiche("past-the-cent");
    past_the_cent["2060"] = 1870.935;

    fixture::TempFolder folder;
    const std::filesystem::path jsonl = folder.path() / "amounts.jsonl";
    std::ofstream(jsonl, std::ios::binary) << ours.dump() << "\r\n" << past_the_cent.dump() << "\r\n";

    const std::optional<std::vector<std::string>> refusals = fixture::json_lines_refusals(jsonl);
    if (!refusals) GTEST_SKIP() << "no JSON Schema check here";
    ASSERT_EQ(refusals->size(), 1u) << "expected only line 2 refused, at 2060:\n"
                                    << testing::PrintToString(*refusals) << "\n"
                                    << ours.dump();
    EXPECT_TRUE(refusals->front().starts_with("line 2, k \"past-the-cent\": /2060: ")) << refusals->front();
}

}  // namespace
