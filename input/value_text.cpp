#include "input/value_text.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace input {
namespace {

// Digits of `value`, at least `width` of them (zeros in front).
void append_padded(std::string& out, long long value, int width) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    const int length = static_cast<int>(end - buffer);
    const bool negative = value < 0;
    if (negative) out.push_back('-');
    for (int i = length; i < width; ++i) out.push_back('0');
    out.append(negative ? buffer + 1 : buffer, end);
}

// The shortest digits that read back as `value`, laid out in plain notation for
// exponents -4 to 15 and in exponent notation otherwise. We take the digits from the
// scientific form and place the point ourselves, so the locale never has a say.
void append_decimal(std::string& out, double value) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc{}) return;
    const char* p = buffer;
    if (*p == '-') {
        out.push_back('-');
        ++p;
    }
    const char* e = static_cast<const char*>(std::memchr(p, 'e', static_cast<std::size_t>(end - p)));
    if (e == nullptr) {  // "nan" or "inf": nothing to lay out
        out.append(p, static_cast<std::size_t>(end - p));
        return;
    }
    // Mantissa "d" or "d.ddd": gather its digits without the point.
    char digits[32];
    int count = 0;
    for (const char* q = p; q < e && count < static_cast<int>(sizeof digits); ++q)
        if (*q != '.') digits[count++] = *q;
    int exponent = 0;
    const char* exp_begin = e + 1;
    if (*exp_begin == '+') ++exp_begin;
    std::from_chars(exp_begin, end, exponent);

    if (exponent >= -4 && exponent <= 15) {
        if (exponent < 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits, static_cast<std::size_t>(count));
            return;
        }
        const int whole = exponent + 1;
        if (count <= whole) {
            out.append(digits, static_cast<std::size_t>(count));
            out.append(static_cast<std::size_t>(whole - count), '0');
            out.append(".0");
        } else {
            out.append(digits, static_cast<std::size_t>(whole));
            out.push_back('.');
            out.append(digits + whole, static_cast<std::size_t>(count - whole));
        }
        return;
    }
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    append_padded(out, std::llabs(exponent), 2);
}

void append_date_time(std::string& out, const DateTime& dt) {
    append_padded(out, dt.year, 4);
    out.push_back('-');
    append_padded(out, dt.month, 2);
    out.push_back('-');
    append_padded(out, dt.day, 2);
    if (!dt.has_time) return;
    out.push_back(' ');
    append_padded(out, dt.hour, 2);
    out.push_back(':');
    append_padded(out, dt.minute, 2);
    out.push_back(':');
    append_padded(out, dt.second, 2);
    if (dt.microsecond != 0) {
        out.push_back('.');
        append_padded(out, dt.microsecond, 6);
    }
}

}  // namespace

void append_value_text(std::string& out, const CellValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append("None");
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                char buffer[24];
                auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
                (void)ec;
                out.append(buffer, end);
            } else if constexpr (std::is_same_v<T, double>) {
                append_decimal(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.append(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(v ? "True" : "False");
            } else {
                append_date_time(out, v);
            }
        },
        value);
}

std::string value_text(const CellValue& value) {
    std::string text;
    append_value_text(text, value);
    return text;
}

bool filled(const CellValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return false;
    if (const auto* text = std::get_if<std::string>(&value)) return *text != "None";
    return true;
}

}  // namespace input
