/*
 * Supplies the local date and time, either from the system clock or from a pinned start that moves
 * only as frame time is fed in. Fix checks the fields through Validate, turns them into seconds
 * since 1970 and zeroes the elapsed time; Advance adds to the elapsed time; Now sums the two and
 * converts back to calendar fields. The pin is one process-wide record, so every caller sees the
 * same clock.
 */
#include "platform/core/DeviceClock.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace wc {
namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr double kElapsedNudge = 1e-6;

struct PinnedClock {
    bool fixed = false;
    long long startSeconds = 0;  // civil seconds since 1970-01-01 00:00, no time zone
    double elapsed = 0;
};

PinnedClock& Pinned() {
    static PinnedClock clock;
    return clock;
}

bool IsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1..12 because it indexes the table; Validate checks it before asking.
int DaysInMonth(long long y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Proleptic Gregorian day numbers (days since 1970-01-01), exact for any year, free of time zones and
// summer time, so a pinned clock runs the same everywhere.
long long DaysFromCivil(long long y, int m, int d) {
    // Years run from March here, so January and February count to the year before and a leap day
    // falls on the year's last day.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: March 0, April (153 + 2) / 5
    // = 31, May (306 + 2) / 5 = 61.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 makes 1970-01-01 day 0: era 4 gives 584388 and the
    // day of the era is 135080, together 719468.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
void CivilFromDays(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Taking out the leap days first leaves 365 days per year, so the plain division gives the
    // year of the era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

std::string OutOfRange(const char* field, int value, int lo, int hi) {
    return std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
           std::to_string(hi);
}

}  // namespace

std::string DeviceClock::Validate(const LocalTime& t) {
    if (t.year < 1 || t.year > 9999) return OutOfRange("year", t.year, 1, 9999);
    if (t.month < 1 || t.month > 12) return OutOfRange("month", t.month, 1, 12);
    // The month and year are already known good here, which the day limit relies on.
    const int days = DaysInMonth(t.year, t.month);
    if (t.day < 1 || t.day > days) return OutOfRange("day", t.day, 1, days);
    if (t.hour < 0 || t.hour > 23) return OutOfRange("hour", t.hour, 0, 23);
    if (t.minute < 0 || t.minute > 59) return OutOfRange("minute", t.minute, 0, 59);
    if (t.second < 0 || t.second > 59) return OutOfRange("second", t.second, 0, 59);
    return {};
}

void DeviceClock::Fix(LocalTime t) {
    // Throwing before the record is touched leaves an earlier pin as it was.
    if (const std::string problem = Validate(t); !problem.empty())
        throw std::invalid_argument("DeviceClock::Fix: " + problem);
    PinnedClock& p = Pinned();
    p.fixed = true;
    p.elapsed = 0;
    p.startSeconds = DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600LL +
                     t.minute * 60LL + t.second;
}

void DeviceClock::Unfix() { Pinned() = PinnedClock{}; }

bool DeviceClock::IsFixed() { return Pinned().fixed; }

void DeviceClock::Advance(double seconds) {
    PinnedClock& p = Pinned();
    // A single NaN would stay in the sum for good.
    if (!p.fixed || !std::isfinite(seconds) || seconds <= 0) return;
    p.elapsed += seconds;
}

LocalTime DeviceClock::Now() {
    const PinnedClock& p = Pinned();
    if (!p.fixed) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        // The C library counts years from 1900 and months from 0.
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
    // Whole seconds only, like a wall clock: 0.9 s after pinning it still shows the pinned second. The
    // nudge keeps sixty frames of 1/60 s, which sum to a hair under 1 in binary, at one full second.
    const long long total = p.startSeconds + static_cast<long long>(std::floor(p.elapsed + kElapsedNudge));
    long long days = total / kSecondsPerDay;
    long long rest = total % kSecondsPerDay;
    // Before 1970 the remainder is negative: a total of -1 gives day 0 and rest -1, corrected to
    // day -1 and 86399, which is 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    long long year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    return {static_cast<int>(year), month, day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

}  // namespace wc
