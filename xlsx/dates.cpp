#include "xlsx/dates.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace xlsx {

namespace {

constexpr std::int64_t microseconds_per_day = 86'400'000'000;

// Well past 9999-12-31 in both systems, small enough to turn into whole days safely.
constexpr double serial_guard = 3'000'000.0;

void set_time_of_day(DateTime& out, std::int64_t microseconds) {
    out.hour = static_cast<int>(microseconds / 3'600'000'000);
    out.minute = static_cast<int>(microseconds / 60'000'000 % 60);
    out.second = static_cast<int>(microseconds / 1'000'000 % 60);
    out.microsecond = static_cast<int>(microseconds % 1'000'000);
}

// Reads exactly `count` digits at `pos`, advancing it.
std::optional<int> digits(std::string_view text, std::size_t& pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

bool take(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// "Z", "+01:00", "-0500" or nothing.
bool zone_or_end(std::string_view text, std::size_t pos) {
    if (pos == text.size()) return true;
    if (text[pos] == 'Z' || text[pos] == 'z') return pos + 1 == text.size();
    if (text[pos] != '+' && text[pos] != '-') return false;
    ++pos;
    if (!digits(text, pos, 2)) return false;
    take(text, pos, ':');
    return digits(text, pos, 2) && pos == text.size();
}

}  // namespace

std::optional<DateTime> serial_to_date_time(double serial, bool date1904) {
    using namespace std::chrono;
    if (!std::isfinite(serial) || serial < 0 || serial > serial_guard) return std::nullopt;
    const double whole = std::floor(serial);
    auto day_count = static_cast<std::int64_t>(whole);
    std::int64_t microseconds = std::llround((serial - whole) * static_cast<double>(microseconds_per_day));
    if (!date1904 && serial < 60) ++day_count;
    if (microseconds >= microseconds_per_day) {
        microseconds -= microseconds_per_day;
        ++day_count;
    }
    const sys_days base = date1904 ? sys_days(year(1904) / January / 1) : sys_days(year(1899) / December / 30);
    const year_month_day date(base + days(day_count));
    if (static_cast<int>(date.year()) > 9999) return std::nullopt;
    DateTime out;
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.has_time = true;
    set_time_of_day(out, microseconds);
    return out;
}

std::optional<DateTime> parse_iso_date_time(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    const auto y = digits(text, pos, 4);
    if (!y || !take(text, pos, '-')) return std::nullopt;
    const auto m = digits(text, pos, 2);
    if (!m || !take(text, pos, '-')) return std::nullopt;
    const auto d = digits(text, pos, 2);
    if (!d) return std::nullopt;
    const year_month_day date(year(*y), month(static_cast<unsigned>(*m)), day(static_cast<unsigned>(*d)));
    if (!date.ok()) return std::nullopt;

    DateTime out;
    out.year = *y;
    out.month = *m;
    out.day = *d;
    if (pos == text.size()) {
        out.has_time = false;
        return out;
    }
    if (!take(text, pos, 'T') && !take(text, pos, ' ')) return std::nullopt;
    const auto hh = digits(text, pos, 2);
    if (!hh || !take(text, pos, ':')) return std::nullopt;
    const auto mm = digits(text, pos, 2);
    if (!mm) return std::nullopt;
    std::optional<int> ss = 0;
    int microsecond = 0;
    if (take(text, pos, ':')) {
        ss = digits(text, pos, 2);
        if (!ss) return std::nullopt;
        if (take(text, pos, '.') || take(text, pos, ',')) {
            int scale = 100'000;
            const std::size_t first = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                microsecond += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == first) return std::nullopt;
        }
    }
    if (*hh > 23 || *mm > 59 || *ss > 59 || !zone_or_end(text, pos)) return std::nullopt;
    out.hour = *hh;
    out.minute = *mm;
    out.second = *ss;
    out.microsecond = microsecond;
    out.has_time = true;
    return out;
}

}  // namespace xlsx
