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

constexpr std::int64_t microseconds_per_millisecond = 1'000;

// Day zero of each date system: the day serial 0 shows (1900 counts it as 0 January 1900,
// which is 31 December 1899).
std::chrono::sys_days day_zero(bool date1904) {
    using namespace std::chrono;
    return date1904 ? sys_days(year(1904) / January / 1) : sys_days(year(1899) / December / 31);
}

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
    std::int64_t microseconds =
        std::llround((serial - whole) * static_cast<double>(microseconds_per_day / microseconds_per_millisecond)) *
        microseconds_per_millisecond;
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

namespace {

// "hh:mm[:ss[.fff...]]" from `pos` to a zone or the end, as microseconds of the day
// rounded to the millisecond (a full day when 23:59:59.9995 rounds up).
std::optional<std::int64_t> parse_iso_time(std::string_view text, std::size_t pos) {
    const auto hh = digits(text, pos, 2);
    if (!hh || !take(text, pos, ':')) return std::nullopt;
    const auto mm = digits(text, pos, 2);
    if (!mm) return std::nullopt;
    std::optional<int> ss = 0;
    std::int64_t fraction = 0;  // in units of 100 ns past the second, enough to round
    if (take(text, pos, ':')) {
        ss = digits(text, pos, 2);
        if (!ss) return std::nullopt;
        if (take(text, pos, '.') || take(text, pos, ',')) {
            std::int64_t scale = 1'000'000;
            const std::size_t first = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                fraction += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == first) return std::nullopt;
        }
    }
    if (*hh > 23 || *mm > 59 || *ss > 59 || !zone_or_end(text, pos)) return std::nullopt;
    const std::int64_t milliseconds = (fraction + 5'000) / 10'000;
    return ((static_cast<std::int64_t>(*hh) * 60 + *mm) * 60 + *ss) * 1'000'000 +
           milliseconds * microseconds_per_millisecond;
}

// The date plus the time of day; a time that rounded up to a full day goes to the next.
DateTime date_at(std::chrono::sys_days date, std::int64_t microseconds) {
    using namespace std::chrono;
    if (microseconds >= microseconds_per_day) {
        microseconds -= microseconds_per_day;
        date += days(1);
    }
    const year_month_day ymd(date);
    DateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.has_time = true;
    set_time_of_day(out, microseconds);
    return out;
}

}  // namespace

std::optional<DateTime> parse_iso_date_time(std::string_view text, bool date1904) {
    using namespace std::chrono;
    std::size_t pos = 0;
    // A time alone: two digits and a colon where a date has four digits and a hyphen.
    if (text.size() > 2 && text[2] == ':') {
        const std::optional<std::int64_t> time = parse_iso_time(text, pos);
        if (!time) return std::nullopt;
        DateTime out = date_at(day_zero(date1904), *time);
        out.has_date = false;
        return out;
    }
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
    const std::optional<std::int64_t> time = parse_iso_time(text, pos);
    if (!time) return std::nullopt;
    const DateTime timed = date_at(sys_days(date), *time);
    if (timed.year > 9999) return std::nullopt;
    return timed;
}

}  // namespace xlsx
