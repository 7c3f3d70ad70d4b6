/*
 * Checks the free functions behind the speed and gear text and behind the riding pose: sprinting,
 * pulling and straightening up. Values go straight in and results are compared, with no scene or
 * frames, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "Scripts/TPS/RiderReadout.h"
#include "Scripts/TPS/RidingPose.h"

namespace wc {
namespace {

// Gears count from zero: gear 2 reads 3 on a bike, while the car prints the number as it is.
// Reverse wins over neutral, so standing still in reverse shows R, not N.
TEST(RiderReadout, SpeedAndGearTexts) {
    struct Case {
        float speed;
        bool reversing;
        int gear;
        const char* bike;
        const char* car;
    } cases[] = {
        {37, false, 2, "37 (3)", "37 (2)"},
        {0, false, 3, "0 (N)", "0 (N)"},
        {5, true, 0, "5 (R)", "5 (R)"},
        {0, true, 0, "0 (R)", "0 (R)"},
        {2.5f, false, 1, "2.5 (2)", "2 (1)"},   // the car rounds half to even: 2.5 shows 2
        {3.5f, false, 1, "3.5 (2)", "4 (1)"},
        {0.4f, false, 1, "0.4 (N)", "0 (N)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BikeSpeedReadout(c.speed, c.reversing, c.gear), c.bike) << c.speed;
        EXPECT_EQ(CarSpeedReadout(c.speed, c.reversing, c.gear), c.car) << c.speed;
    }
}

// Each axis is judged alone and by size, whatever its sign: 0.6 on both is a deflection of about
// 0.85, yet no sprint.
TEST(RidingPose, SprintIsStrictlyPastSevenTenthsOnOneAxis) {
    EXPECT_FALSE(IsSprintDeflection(0.7f, 0));
    EXPECT_FALSE(IsSprintDeflection(0, -0.7f));
    EXPECT_TRUE(IsSprintDeflection(0.71f, 0));
    EXPECT_TRUE(IsSprintDeflection(0, -0.71f));
    EXPECT_FALSE(IsSprintDeflection(0.6f, 0.6f));
}

// With throttle and the stick back to at least -0.3, the pull fades evenly from 0.7 at 15 degrees
// to 0 at 90: 52.5 is half way, hence 0.35. Below 15 it is 0.
TEST(RidingPose, PullTargetFollowsStickThrottleAndAngle) {
    struct Case {
        BikePullInputs in;
        float expected;
    } cases[] = {
        {{-0.3f, false, 1, 15, 20}, 0.7f},
        {{-0.3f, false, 1, 90, 20}, 0},
        {{-0.3f, false, 1, 91, 20}, 0},
        {{-0.3f, false, 1, 14, 20}, 0},
        {{-0.3f, false, 1, 52.5f, 20}, 0.35f},
        {{-0.5f, true, 1, 120, 20}, 0.7f},       // being lifted: full pull at any angle
        {{-0.5f, true, 0, 50, 20}, 0.4f},        // lifted but off the throttle: coasting pull
        {{-0.5f, false, 0, 50, 10}, 0},          // too slow to coast on the rear wheel
        {{-0.29f, false, 1, 30, 20}, 0},
        {{0.3f, false, 1, 30, 20}, 0},
        {{0.65f, false, 0, 0, 0}, 0.75f},
        {{1, false, 0, 0, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BikePullTarget(c.in), c.expected, 1e-5f) << c.in.stickVertical << " " << c.in.wheelieAngle;
}

// Half of the turn is added to each tilt: 20 - 10 = 10 and 340 + 10 = 350. An exact 180 turns
// upwards.
TEST(RidingPose, StraighteningTakesTheShortWayToUprightAndKeepsTheYaw) {
    EXPECT_FLOAT_EQ(TurnToZero(10), -10);
    EXPECT_FLOAT_EQ(TurnToZero(350), 10);
    EXPECT_FLOAT_EQ(TurnToZero(180), 180);
    EXPECT_FLOAT_EQ(TurnToZero(0), 0);
    const Vec3 half = StraightenedAngles({20, 123, 340}, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 10);
    EXPECT_FLOAT_EQ(half.y, 123);
    EXPECT_FLOAT_EQ(half.z, 350);
    const Vec3 done = StraightenedAngles({20, 123, 340}, 1);
    EXPECT_FLOAT_EQ(done.x, 0);
    // The angle is not wrapped, so coming up from 340 it ends at 360, the same attitude as 0.
    EXPECT_FLOAT_EQ(done.z, 360);
}

} // namespace
} // namespace wc
