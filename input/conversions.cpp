/*
 * Turns cell values into whole cents and kilometres, cents back into euros, and dates and numbers
 * into fixed text forms. Cents and kilometres each have a pair of functions: one gives nullopt for
 * a value it can't convert, the other calls it and puts 0 in its place. Doubles are checked
 * against the int64 range before the cast, since casting one outside it is undefined.
 */
#include "input/conversions.h"

#include <cmath>
#include <limits>

#include "settings/debug_log.h"

namespace input {
namespace {

// Nearest integer, halves to the even one, done by hand so that no rounding mode set
// elsewhere can change it. `x` is finite and within the int64 range.
double round_half_even(double x) {
    // floor goes down for negatives too: -2.5 gives below -3 and fraction 0.5, and as -3 is odd
    // the result is -2.
    const double below = std::floor(x);
    const double fraction = x - below;  // exact for every double
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::int64_t power_of_ten(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

}  // namespace

std::optional<std::int64_t> amount_in_cents(const CellValue& amount) {
    if (const auto* whole = std::get_if<std::int64_t>(&amount)) {
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 100;
        // Comparing before multiplying keeps the product from overflowing, which is undefined for
        // signed integers; the limit is 92233720368547758.
        if (*whole > limit || *whole < -limit) return std::nullopt;
        return *whole * 100;
    }
    if (const auto* decimal = std::get_if<double>(&amount)) {
        if (!std::isfinite(*decimal)) return std::nullopt;
        // The product in double precision decides, not the digits the user typed.
        const double product = *decimal * 100.0;
        // A finite amount can still overflow to infinity in the product, which this refuses. 1.005
        // gives 100.49999999999999 and so 100 cents; 0.125 gives exactly 12.5 and so 12.
        if (!(product >= -two_to_63 && product < two_to_63)) return std::nullopt;
        const double cents = round_half_even(product);
        if (!(cents >= -two_to_63 && cents < two_to_63)) return std::nullopt;
        return static_cast<std::int64_t>(cents);
    }
    return std::nullopt;
}

std::int64_t getDecimalint(const CellValue& amount) {
    const std::int64_t result = amount_in_cents(amount).value_or(0);
    if (settings::debug_enabled())
        settings::debug_line("getDecimalInt --> %s", value_text(CellValue{result}));
    return result;
}

std::optional<std::int64_t> km_rounded_up(const CellValue& km) {
    if (const auto* whole = std::get_if<std::int64_t>(&km)) return *whole;
    if (const auto* decimal = std::get_if<double>(&km)) {
        const double up = std::ceil(*decimal);
        // NaN fails both comparisons, so the negated test refuses it along with the infinities.
        if (!(up >= -two_to_63 && up < two_to_63)) return std::nullopt;
        return static_cast<std::int64_t>(up);
    }
    return std::nullopt;
}

std::int64_t roundkm(const CellValue& km) {
    return km_rounded_up(km).value_or(0);
}

std::string write_date(const DateTime& date) {
    std::string text;
    text.reserve(10);
    auto two = [&text](int v) {
        text.push_back(static_cast<char>('0' + (v / 10) % 10));
        text.push_back(static_cast<char>('0' + v % 10));
    };
    two(date.day);
    text.push_back('-');
    two(date.month);
    text.push_back('-');
    two(date.year / 100);
    two(date.year % 100);
    return text;
}

std::string national_number_text(const CellValue& value) {
    std::string text = value_text(value);
    if (text.size() >= 11) return text;
    // Zeroes go in after a sign: "-123" becomes "-0000000123", eleven characters with the sign
    // counted. An empty text becomes eleven zeroes.
    const std::size_t sign = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    text.insert(sign, 11 - text.size(), '0');
    return text;
}

double divgetal(std::int64_t cents, int decimals) {
    // Cents have two decimals, so keeping two or more never changes the quotient.
    if (decimals >= 2) return static_cast<double>(cents) / 100.0;
    // Fewer decimals: round the exact quotient in whole numbers, halves to even.
    const int dropped = 2 - decimals;
    // 10^18 is the largest power of ten an int64 holds, so no divisor beyond it is formed.
    if (dropped > 18) return 0.0;
    const std::int64_t divisor = power_of_ten(dropped);
    std::int64_t quotient = cents / divisor;
    const std::int64_t remainder = cents % divisor;  // same sign as cents
    const std::int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    // With 0 decimals, 1250 cents leave quotient 12 and remainder 50, a tie that stays at the even
    // 12; 1350 goes from 13 to 14. Division cuts toward zero, so -1350 steps down from -13 to -14.
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += cents < 0 ? -1 : 1;
    if (decimals >= 0) return static_cast<double>(quotient) / static_cast<double>(power_of_ten(decimals));
    return static_cast<double>(quotient) * static_cast<double>(power_of_ten(-decimals));
}

std::string Geef_coordinate(std::uint32_t row, std::size_t index) {
    std::string text = "(";
    text.append(std::to_string(row));
    text.push_back(',');
    text.append(std::to_string(index));
    text.push_back(')');
    return text;
}

std::optional<std::string> international_phone(std::string_view number) {
    std::string digits;
    bool plus = false;
    for (const char c : number) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (c == '+' && digits.empty() && !plus) {
            // Accepted once and before the first digit; a later + falls through to the refusal
            // below.
            plus = true;
        } else if (c != ' ' && c != '.' && c != '/' && c != '-' && c != '(' && c != ')') {
            return std::nullopt;
        }
    }
    if (!plus) {
        // 00 is tested before 0, or 0032 would turn into 32032. Digits with neither start name no
        // country and are refused.
        if (digits.starts_with("00")) digits.erase(0, 2);       // 0032 ...: the international prefix
        else if (digits.starts_with("0")) digits.replace(0, 1, "32");  // 03 ...: a Belgian number
        else return std::nullopt;
    }
    if (digits.size() < 9 || digits.size() > 15) return std::nullopt;
    return "+" + digits;
}

}  // namespace input
