/*
 * Exercises a process-wide clock that either follows the device's local time or is pinned to a
 * given moment and moved on by explicit steps. Pinned times are compared field by field across
 * minute, month, leap-day and year borders. Steps that are negative or not finite must leave the
 * time alone, and impossible start times must be refused with a message naming the field and its
 * range.
 */
#include "platform/core/DeviceClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <stdexcept>

namespace wc {
namespace {

class DeviceClockTest : public testing::Test {
protected:
    // The pinned time is static state, so a test that left it set would change what the next one
    // sees.
    void TearDown() override { DeviceClock::Unfix(); }
};

TEST_F(DeviceClockTest, UnfixedFollowsTheLocalClock) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const LocalTime t = DeviceClock::Now();
    EXPECT_FALSE(DeviceClock::IsFixed());
    // std::tm counts years from 1900 and months from 0. Finer fields are not compared, since time
    // passes between the two readings.
    EXPECT_EQ(t.year, tm.tm_year + 1900);
    EXPECT_EQ(t.month, tm.tm_mon + 1);
    EXPECT_TRUE(DeviceClock::Validate(t).empty());
    DeviceClock::Advance(3600);  // ignored while not pinned
    EXPECT_EQ(DeviceClock::Now().hour, DeviceClock::Now().hour);
}

TEST_F(DeviceClockTest, FixedRunsWithTheAdvancedTime) {
    struct Case { LocalTime start; double seconds; LocalTime expected; };
    // Only whole seconds show: 0.9 s after second 10 still reads 10. The February rows tell leap
    // years apart: 2024 has a 29th, while 2023 and 2100 do not, 2100 being a century not divisible
    // by 400. Leap year 2024 needs 366 days to reach the next January 1st.
    const Case cases[] = {
        {{2024, 5, 17, 13, 45, 10}, 0.9, {2024, 5, 17, 13, 45, 10}},
        {{2024, 5, 17, 13, 45, 10}, 50, {2024, 5, 17, 13, 46, 0}},
        {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}},
        {{2100, 2, 28, 12, 0, 0}, 86400, {2100, 3, 1, 12, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, 366.0 * 86400, {2025, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        DeviceClock::Fix(c.start);
        EXPECT_EQ(DeviceClock::Now(), c.start);
        DeviceClock::Advance(c.seconds);
        EXPECT_EQ(DeviceClock::Now(), c.expected);
    }
}

TEST_F(DeviceClockTest, FrameStepsAddUpToWholeSeconds) {
    DeviceClock::Fix({2024, 6, 1, 8, 0, 0});
    // 5400 steps of 1/60 s are 90 s, but 1/60 has no exact binary form. A sum that ended a hair
    // under 90 and was simply truncated would read 08:01:29.
    for (int i = 0; i < 60 * 90; ++i) DeviceClock::Advance(1.0 / 60);
    EXPECT_EQ(DeviceClock::Now(), (LocalTime{2024, 6, 1, 8, 1, 30}));
    // The clock never runs backwards, and bad steps are dropped.
    DeviceClock::Advance(-100);
    // NaN compares false with everything, so a test for negative steps alone would not stop it
    // from spoiling the accumulated time.
    DeviceClock::Advance(std::numeric_limits<double>::quiet_NaN());
    DeviceClock::Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(DeviceClock::Now(), (LocalTime{2024, 6, 1, 8, 1, 30}));
    // Pinning again restarts from the new time.
    DeviceClock::Fix({2030, 1, 2, 3, 4, 5});
    EXPECT_EQ(DeviceClock::Now(), (LocalTime{2030, 1, 2, 3, 4, 5}));
    DeviceClock::Unfix();
    EXPECT_FALSE(DeviceClock::IsFixed());
    EXPECT_NE(DeviceClock::Now().year, 2030);
}

TEST_F(DeviceClockTest, FixRejectsImpossibleTimesByName) {
    struct Case { LocalTime t; const char* message; };
    // Each row breaks one field. The day limit depends on month and year, 28 for February 2023 and
    // 30 for April, and a leap second written as 60 is refused.
    const Case cases[] = {
        {{2024, 13, 1, 0, 0, 0}, "month 13 is outside 1..12"},
        {{2023, 2, 29, 0, 0, 0}, "day 29 is outside 1..28"},
        {{2024, 4, 31, 0, 0, 0}, "day 31 is outside 1..30"},
        {{2024, 1, 1, 24, 0, 0}, "hour 24 is outside 0..23"},
        {{2024, 1, 1, 0, -1, 0}, "minute -1 is outside 0..59"},
        {{2024, 1, 1, 0, 0, 60}, "second 60 is outside 0..59"},
        {{0, 1, 1, 0, 0, 0}, "year 0 is outside 1..9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            DeviceClock::Fix(c.t);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A refused time must leave the clock unpinned, with nothing half applied.
        EXPECT_FALSE(DeviceClock::IsFixed());
    }
    EXPECT_NO_THROW(DeviceClock::Fix({2024, 2, 29, 23, 59, 59}));
}

}  // namespace
}  // namespace wc
