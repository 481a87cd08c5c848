/*
 * Checks how a cell value is turned into text and when it counts as filled. The conversion is
 * tried through value_text, which returns a new string, and through append_value_text, which adds
 * to an existing one. A table of values with their exact texts covers the kinds of value and the
 * points where the notation changes. The last test keeps the two ideas apart: a value can have an
 * empty text and still be filled.
 */
#include "input/value_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using input::CellValue;
using input::DateTime;

struct TextCase {
    CellValue value;
    const char* text;
};

// The pairs sit on the borders of the notation: 0.0001 stays plain but 0.00001 becomes 1e-05, and
// 9999999999999998.0 stays plain but 1e16 becomes 1e+16. A whole double keeps its ".0", unlike an
// integer. The last field of DateTime decides whether the time is written, even at midnight;
// microseconds appear, as six digits, when they are not zero.
TEST(ValueText, GivesTheTextFormOfEveryKind) {
    const TextCase cases[] = {
        {CellValue{}, "None"},
        {CellValue{std::int64_t{2023}}, "2023"},
        {CellValue{std::int64_t{-17}}, "-17"},
        {CellValue{std::int64_t{0}}, "0"},
        {CellValue{std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {CellValue{1234.5}, "1234.5"},
        {CellValue{1500.0}, "1500.0"},
        {CellValue{0.0001}, "0.0001"},
        {CellValue{0.00001}, "1e-05"},
        {CellValue{0.00012}, "0.00012"},
        {CellValue{9999999999999998.0}, "9999999999999998.0"},
        {CellValue{1e16}, "1e+16"},
        {CellValue{0.00000015}, "1.5e-07"},
        {CellValue{-0.0}, "-0.0"},
        {CellValue{0.0}, "0.0"},
        {CellValue{-2.5}, "-2.5"},
        {CellValue{0.1}, "0.1"},
        {CellValue{19.99}, "19.99"},
        {CellValue{85010112345.0}, "85010112345.0"},
        {CellValue{1.5e300}, "1.5e+300"},
        {CellValue{-1.2345e-100}, "-1.2345e-100"},
        {CellValue{5e-324}, "5e-324"},
        {CellValue{1.7976931348623157e308}, "1.7976931348623157e+308"},
        {CellValue{123456789012345.6}, "123456789012345.6"},
        {CellValue{true}, "True"},
        {CellValue{false}, "False"},
        {CellValue{std::string{"  tekst\n"}}, "  tekst\n"},
        {CellValue{std::string{}}, ""},
        {CellValue{DateTime{2023, 1, 5, 0, 0, 0, 0, true}}, "2023-01-05 00:00:00"},
        {CellValue{DateTime{2023, 1, 5, 13, 4, 5, 120000, true}}, "2023-01-05 13:04:05.120000"},
        {CellValue{DateTime{2023, 1, 5, 13, 4, 5, 7, true}}, "2023-01-05 13:04:05.000007"},
        {CellValue{DateTime{987, 12, 31, 23, 59, 59, 0, true}}, "0987-12-31 23:59:59"},
        {CellValue{DateTime{2023, 3, 7, 0, 0, 0, 0, false}}, "2023-03-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(input::value_text(c.value), c.text) << c.text;
}

// These have no digits to lay out, so they need a text of their own, without the ".0" that a whole
// double gets.
TEST(ValueText, NonFiniteNumbersDoNotBreakIt) {
    EXPECT_EQ(input::value_text(CellValue{std::numeric_limits<double>::infinity()}), "inf");
    EXPECT_EQ(input::value_text(CellValue{-std::numeric_limits<double>::infinity()}), "-inf");
    EXPECT_EQ(input::value_text(CellValue{std::numeric_limits<double>::quiet_NaN()}), "nan");
}

TEST(ValueText, AppendKeepsWhatIsThere) {
    std::string out = "value: ";
    input::append_value_text(out, CellValue{12.0});
    EXPECT_EQ(out, "value: 12.0");
}

// The match with "None" is exact: another case or a leading space makes the value filled. Zero,
// false and an empty string are filled too, so an amount of 0 is not mistaken for a missing one.
TEST(Filled, OnlyEmptyAndTheTextNoneAreNotFilled) {
    EXPECT_FALSE(input::filled(CellValue{}));
    EXPECT_FALSE(input::filled(CellValue{std::string{"None"}}));
    EXPECT_TRUE(input::filled(CellValue{std::string{"none"}}));
    EXPECT_TRUE(input::filled(CellValue{std::string{" None"}}));
    EXPECT_TRUE(input::filled(CellValue{std::string{}}));
    EXPECT_TRUE(input::filled(CellValue{std::string{"   "}}));
    EXPECT_TRUE(input::filled(CellValue{std::int64_t{0}}));
    EXPECT_TRUE(input::filled(CellValue{0.0}));
    EXPECT_TRUE(input::filled(CellValue{false}));
    EXPECT_TRUE(input::filled(CellValue{DateTime{}}));
}

}  // namespace
