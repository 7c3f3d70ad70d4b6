// The bike's small pure rules: gear bands, axis smoothing and the wheelie read-out.
#include <gtest/gtest.h>

#include "Scripts/MotoPhysic/AxisSmoothing.h"
#include "Scripts/MotoPhysic/GearBand.h"
#include "Scripts/MotoPhysic/WheelieReadout.h"

namespace wc {
namespace {

TEST(GearBandTest, CutsTheSpeedRangeIntoEqualBands) {
    struct Case {
        float speed;
        int prevGear;
        int gear;
        float ratio;
        bool changed;
    };
    const Case cases[] = {
        {45, 2, 2, 0.25f, false},   // 5 gears to 100: bands of 20
        {0, 0, 0, 0.0f, false},
        {130, 4, 4, 1.0f, false},   // beyond the top speed: last gear, full band
        {41, 1, 2, 1.0f, true},     // the step of an up-shift still reads the old band
        {39, 2, 1, 0.0f, true},     // and a down-shift reads 0
    };
    for (const Case& c : cases) {
        GearBand b = ComputeGearBand(c.speed, 100, 5, c.prevGear);
        EXPECT_EQ(b.gear, c.gear) << c.speed;
        EXPECT_NEAR(b.ratio, c.ratio, 1e-5) << c.speed;
        EXPECT_EQ(b.changed, c.changed) << c.speed;
    }
}

TEST(AxisSmoothingTest, KeyAxisReachesFullInASecondAndFallsBackWithoutOvershoot) {
    float axis = 0;
    for (int i = 0; i < 60; ++i) axis = SmoothKeyAxis(axis, 1, 1, 1, false, 1.0f / 60);
    EXPECT_NEAR(axis, 1, 1e-4);
    for (int i = 0; i < 59; ++i) axis = SmoothKeyAxis(axis, 0, 1, 1, false, 1.0f / 60);
    EXPECT_GT(axis, 0);
    for (int i = 0; i < 5; ++i) axis = SmoothKeyAxis(axis, 0, 1, 1, false, 1.0f / 60);
    EXPECT_EQ(axis, 0);
    EXPECT_NEAR(SmoothKeyAxis(-0.5f, 0, 1, 1, false, 0.1f), -0.4f, 1e-6);
    EXPECT_EQ(SmoothKeyAxis(0.3f, -1, 1, 1, true, 0.1f), -1);
}

TEST(AxisSmoothingTest, ButtonAxisDoublesTheInstructionAndScalesByRealFrameTime) {
    // One physics step per frame: the released throttle falls from 1 to 0 in a second of real time.
    float axis = 1;
    for (int i = 0; i < 50; ++i) axis = IntegrateButtonAxis(axis, 0, 1, 1, false, 1.0f / 50);
    EXPECT_NEAR(axis, 0, 1e-5);
    EXPECT_EQ(IntegrateButtonAxis(axis, 0, 1, 1, false, 1.0f / 50), 0);
    EXPECT_NEAR(IntegrateButtonAxis(-0.5f, 0, 1, 1, false, 0.1f), -0.4f, 1e-6);
    EXPECT_NEAR(IntegrateButtonAxis(0, 1, 1, 1, false, 0.02f), 0.04f, 1e-6);  // 2 × instruction × dt
    EXPECT_EQ(IntegrateButtonAxis(0.2f, 2, 1, 1, true, 0.02f), 4);            // raw is not limited
    EXPECT_EQ(IntegrateButtonAxis(0.99f, 1, 1, 1, false, 0.1f), 1);
}

TEST(WheelieReadoutTest, AngleAndColourFollowThePitch) {
    struct Case {
        float absPitch;
        const char* tag;
    };
    const Case cases[] = {{24, "#FFBC03"}, {80, "#FF0000"}, {95, "#FF0000"}, {10, "#FFEB04"}, {3, "#FFEB04"}};
    for (const Case& c : cases) EXPECT_EQ(WheelieColourTag(c.absPitch), c.tag) << c.absPitch;
    EXPECT_EQ(WheelieReadoutText(24, 3.6f), "<color=#FFBC03>34 º</color>\n<color=#04b810>+3 R$</color>");
    // Halves of the shown angle go to the even neighbour.
    EXPECT_EQ(WheelieReadoutText(22.5f, 0.99f), "<color=#FFC103>32 º</color>\n<color=#04b810>+0 R$</color>");
    EXPECT_EQ(WheelieReadoutText(23.5f, 0), "<color=#FFBE03>34 º</color>\n<color=#04b810>+0 R$</color>");
}

} // namespace
} // namespace wc
