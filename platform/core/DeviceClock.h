#pragma once
// The device's local date and time, for the phone's clock and screenshot names. Scripts pin it so a trace
// replays the same text on any machine: a pinned clock starts at the given time and then runs with the
// game's unscaled time, fed by the frame loop through Advance.
#include <string>

namespace wc {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..days of the month
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class DeviceClock {
public:
    static LocalTime Now();
    // Throws std::invalid_argument naming the field when a value is outside its range (February 29 only
    // in leap years, seconds 0..59), so a bad script stops with a clear message.
    static void Fix(LocalTime time);
    static void Unfix();
    static bool IsFixed();
    // Called every frame with the unscaled frame time; moves a pinned clock on, ignored otherwise.
    // Negative or non-finite steps are ignored: the clock never runs backwards.
    static void Advance(double seconds);
    // Empty when valid, otherwise what is wrong ("month 13 is outside 1..12").
    static std::string Validate(const LocalTime& time);
};

}  // namespace wc
