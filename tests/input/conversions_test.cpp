/*
 * Checks how cell values turn into numbers and text: amounts into whole cents, kilometres rounded
 * up, dates, padded national numbers, euros and coordinates. Cents and kilometres each have two
 * functions, one that returns an empty optional for a value it refuses and one that gives 0
 * instead, so a caller of the second cannot tell a refusal from a true zero. Larger sets of cases
 * stand in tables that a loop runs through. The log test also relies on shared state: it opens a
 * debug log, converts, and closes the log before reading it.
 */
#include "input/conversions.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "settings/debug_log.h"
#include "tests/support/temp_folder.h"
#include "tests/support/line_end.h"
#include "tests/support/zip_fixture.h"

namespace {

using input::CellValue;
using input::DateTime;

struct CentsCase {
    CellValue amount;
    std::int64_t cents;
};

TEST(GetDecimalint, ProductInDoublePrecisionRoundedHalvesToEven) {
    const CentsCase cases[] = {
        {CellValue{1234.56}, 123456},  {CellValue{19.99}, 1999},
        {CellValue{1.005}, 100},       {CellValue{1.015}, 101},
        {CellValue{0.545}, 55},        {CellValue{0.125}, 12},
        {CellValue{0.375}, 38},        {CellValue{2.675}, 268},
        {CellValue{1234.565}, 123456}, {CellValue{-0.125}, -12},
        {CellValue{std::int64_t{1500}}, 150000},
        {CellValue{std::int64_t{0}}, 0}, {CellValue{0.0}, 0}, {CellValue{-0.0}, 0},
        {CellValue{-2.675}, -268},     {CellValue{0.005}, 0},  // 0.5 halfway down to 0
        {CellValue{0.015}, 2},                                  // 1.5 halfway up to 2
        // The outputs are built beside the checks, so they meet what the checks refuse:
        // anything without cents in an int64 gives 0.
        {CellValue{std::string{"veel"}}, 0}, {CellValue{}, 0}, {CellValue{true}, 0},
        {CellValue{1e300}, 0}, {CellValue{-std::numeric_limits<double>::infinity()}, 0},
        {CellValue{std::nan("")}, 0},  {CellValue{DateTime{2023, 3, 7, 0, 0, 0, 0, true}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input::getDecimalint(c.amount), c.cents) << input::value_text(c.amount);
}

TEST(GetDecimalint, WritesOneDebugLinePerConversion) {
    const fixture::TempFolder folder_owner("getdecimalint_log");
    const std::filesystem::path& folder = folder_owner.path();
    const auto log = folder / "log.txt";
    ASSERT_TRUE(settings::open_debug_log(log, "DEBUG"));
    input::getDecimalint(CellValue{0.125});
    input::getDecimalint(CellValue{std::int64_t{-3}});
    settings::close_debug_log();
    EXPECT_EQ(fixture::read_file(log),
              fixture::platform_lines("DEBUG:root:getDecimalInt --> 12\nDEBUG:root:getDecimalInt --> -300\n"));
}

TEST(AmountInCents, RefusesWhatHasNoCentsInAnInt64) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // max / 100 is 92233720368547758, which gives 9223372036854775800 cents. A double cannot hold
    // that number, so whole amounts must be multiplied as integers. One euro more would pass the
    // int64 maximum.
    EXPECT_EQ(input::amount_in_cents(CellValue{std::int64_t{max / 100}}), max / 100 * 100);
    EXPECT_EQ(input::amount_in_cents(CellValue{std::int64_t{-(max / 100)}}), -(max / 100) * 100);
    EXPECT_EQ(input::amount_in_cents(CellValue{std::int64_t{max / 100 + 1}}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{std::int64_t{-(max / 100) - 1}}), std::nullopt);
    // -2^63 cents fits exactly; 2^63 cents does not.
    EXPECT_EQ(input::amount_in_cents(CellValue{-92233720368547758.08}),
              std::numeric_limits<std::int64_t>::min());
    // The nearest double to this amount is 92233720368547760, and its product with 100 rounds to
    // 2^63. The int64 maximum also becomes 2^63 when converted to double, so a bound written as
    // "not above max" would let this through.
    EXPECT_EQ(input::amount_in_cents(CellValue{92233720368547758.08}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{1e17}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{9e16}), std::int64_t{9000000000000000000});
    EXPECT_EQ(input::amount_in_cents(CellValue{inf}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{-inf}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{std::nan("")}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{std::string{"12"}}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{true}), std::nullopt);
    EXPECT_EQ(input::amount_in_cents(CellValue{0.545}), 55);
}

// Up means towards positive infinity, not away from zero: -1.5 gives -1 and -0.5 gives 0.
TEST(Roundkm, RoundsUp) {
    const struct {
        CellValue km;
        std::int64_t rounded;
    } cases[] = {
        {CellValue{std::int64_t{12}}, 12}, {CellValue{12.0}, 12}, {CellValue{12.1}, 13},
        {CellValue{0.2}, 1},               {CellValue{-1.5}, -1}, {CellValue{std::int64_t{7}}, 7},
        {CellValue{-0.5}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(input::roundkm(c.km), c.rounded) << input::value_text(c.km);
        EXPECT_EQ(input::km_rounded_up(c.km), c.rounded) << input::value_text(c.km);
    }
    // What the checks refuse gives 0: the outputs are built beside them and may meet it first.
    for (const CellValue& refused : {CellValue{1e19}, CellValue{std::numeric_limits<double>::infinity()},
                                     CellValue{std::nan("")}, CellValue{std::string{"12"}}, CellValue{}}) {
        EXPECT_EQ(input::km_rounded_up(refused), std::nullopt) << input::value_text(refused);
        EXPECT_EQ(input::roundkm(refused), 0) << input::value_text(refused);
    }
}

TEST(KmRoundedUp, RefusesWhatDoesNotFitAnInt64) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // -2^63 fits exactly; 2^63 does not.
    EXPECT_EQ(input::km_rounded_up(CellValue{-9223372036854775808.0}), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(input::km_rounded_up(CellValue{9223372036854775808.0}), std::nullopt);
    EXPECT_EQ(input::km_rounded_up(CellValue{inf}), std::nullopt);
    EXPECT_EQ(input::km_rounded_up(CellValue{std::nan("")}), std::nullopt);
    EXPECT_EQ(input::km_rounded_up(CellValue{std::string{"12"}}), std::nullopt);
}

// The time of day is dropped, and a year below 1000 is filled to four digits.
TEST(WriteDate, DayMonthYearWithoutTime) {
    EXPECT_EQ(input::write_date(DateTime{2023, 3, 7, 0, 0, 0, 0, true}), "07-03-2023");
    EXPECT_EQ(input::write_date(DateTime{2023, 11, 30, 15, 45, 0, 0, true}), "30-11-2023");
    EXPECT_EQ(input::write_date(DateTime{987, 1, 2, 0, 0, 0, 0, false}), "02-01-0987");
}

// The sign counts towards the eleven characters and stays in front of the zeros, so "+123" gets
// seven zeros after its plus. Longer text is never cut, and a double keeps its ".0", which makes
// 85010112345.0 thirteen characters long.
TEST(NationalNumberText, FillsWithZerosToElevenCharacters) {
    const struct {
        CellValue value;
        const char* text;
    } cases[] = {
        {CellValue{std::int64_t{1010112345}}, "01010112345"},
        {CellValue{std::int64_t{123}}, "00000000123"},
        {CellValue{std::string{"85010112345"}}, "85010112345"},
        {CellValue{85010112345.0}, "85010112345.0"},
        {CellValue{std::string{"+123"}}, "+0000000123"},
        {CellValue{std::int64_t{-123}}, "-0000000123"},
        {CellValue{std::string{"123456789012"}}, "123456789012"},
        {CellValue{std::string{"ab"}}, "000000000ab"},
        {CellValue{std::string{}}, "00000000000"},
        {CellValue{true}, "0000000True"},
    };
    for (const auto& c : cases) EXPECT_EQ(input::national_number_text(c.value), c.text);
}

// Exact halves go to the even digit: 125 cents to one decimal is 1.2, and 250 cents to none is 2.
// A negative count rounds left of the point, so 123.45 at -1 gives 120. EXPECT_EQ compares doubles
// exactly, so a result one bit off fails.
TEST(Divgetal, EurosFromCents) {
    const struct {
        std::int64_t cents;
        int decimals;
        double euros;
    } cases[] = {
        {123456, 2, 1234.56}, {150000, 2, 1500.0}, {99, 2, 0.99}, {-5, 2, -0.05},
        {0, 2, 0.0},          {1999, 3, 19.99},    {125, 1, 1.2}, {135, 1, 1.4},
        {-125, 1, -1.2},      {150, 0, 2.0},       {250, 0, 2.0}, {251, 0, 3.0},
        {-250, 0, -2.0},      {12345, -1, 120.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input::divgetal(c.cents, c.decimals), c.euros) << c.cents << " " << c.decimals;
}

// Both numbers are written as they come in, without a space or digit grouping; 1048576 is the last
// row an xlsx sheet can have.
TEST(GeefCoordinate, RowAndZeroBasedIndex) {
    EXPECT_EQ(input::Geef_coordinate(4, 0), "(4,0)");
    EXPECT_EQ(input::Geef_coordinate(5, 1), "(5,1)");
    EXPECT_EQ(input::Geef_coordinate(12, 24), "(12,24)");
    EXPECT_EQ(input::Geef_coordinate(1048576, 24), "(1048576,24)");
}

}  // namespace
