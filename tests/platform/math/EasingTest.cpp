/*
 * Checks the interpolation helpers against worked numbers: clamped and open lerps, angles, and the
 * smoothDamp family. smoothDamp keeps its state in a velocity that the caller passes by reference
 * and hands back on the next step, so a loop must use one velocity per moving value. Its tests go
 * from exact first steps, through the analytic solution, to long runs that must reach the goal
 * without passing it.
 */
#include "platform/math/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

TEST(EasingTest, ClampLerpAndInverseLerp) {
    struct Case { float a, b, t, lerped, unclamped; };
    const Case cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, 1.5f, 10, 15}, {0, 10, -1, 0, -10}, {5, -5, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.t), c.lerped);
        EXPECT_FLOAT_EQ(lerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
    EXPECT_EQ(clamp01(-0.1f), 0.0f);
    EXPECT_EQ(clamp01(1.1f), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 30), 1.0f);
    // The range may run downwards: (12 - 20) / (10 - 20) = 0.8. When both ends are equal the
    // result is 0 and not 0 / 0.
    EXPECT_FLOAT_EQ(inverseLerp(20, 10, 12), 0.8f);
    EXPECT_EQ(inverseLerp(3, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
}

TEST(EasingTest, DeltaAngleIsTheShortestSignedTurn) {
    struct Case { float a, b, delta; };
    // Results lie above -180 and up to 180, so a half turn comes out as +180 from either side: 0
    // to -180 gives 180, while 0 to 181 gives -179.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180},
        {90, -270, 0},  {-30, 30, 60}, {720, 45, 45}, {0, 181, -179},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(deltaAngle(c.a, c.b), c.delta, 1e-4f);
    }
    // The turn is added to the start without wrapping: 350 + 20 * 0.5 = 360. A factor of 3 is held
    // at 1, which gives 370.
    EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(350, 10, 3), 370.0f, 1e-4f);
}

TEST(EasingTest, SmoothTowardsIsALerpByRateTimesDt) {
    EXPECT_FLOAT_EQ(smoothTowards(0.0f, 10.0f, 3.0f, 0.1f), 3.0f);
    // Rate times dt is 3 here, and the share is held at 1 so that the value lands on the goal.
    EXPECT_FLOAT_EQ(smoothTowards(0.0f, 10.0f, 3.0f, 1.0f), 10.0f);
    const Vec3 v = smoothTowards(Vec3::zero(), Vec3{10, 20, 0}, 5.0f, 0.02f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
}

// The camera's yaw smoothing: smoothing time 0.3 x 0.25 at 60 frames a second.
TEST(EasingTest, SmoothDampFirstStepsMatchTheDampedSpring) {
    float velocity = 0;
    float x = 0;
    const float expected[][2] = {{0.7400893f, 75.978754f}, {2.2372014f, 97.415512f}, {3.8525551f, 93.675351f}};
    // A row holds position and velocity after one step; both carry over into the next.
    for (const auto& e : expected) {
        x = smoothDamp(x, 10, velocity, 0.075f, 1.0f / 60);
        EXPECT_NEAR(x, e[0], 1e-4f);
        EXPECT_NEAR(velocity, e[1], 1e-3f);
    }
}

TEST(EasingTest, SmoothDampTracksTheCriticallyDampedSolution) {
    // x(t) = g + (c + (u + w c) t) e^(-w t) with w = 2 / T: the exact spring from rest.
    const float T = 0.3f, dt = 1.0f / 600;
    float x = 0, velocity = 0;
    for (int i = 0; i < 180; ++i) x = smoothDamp(x, 1, velocity, T, dt);
    // From rest with g = 1, c = -1 and u = 0 at t = 0.3, w t is 2 and the exact value is 1 - 3
    // e^-2, about 0.594.
    const double w = 2 / T, t = 180 * dt;
    const double exact = 1 + (-1 + (0 - w) * t) * std::exp(-w * t);
    EXPECT_NEAR(x, exact, 2e-3);
}

TEST(EasingTest, SmoothDampConvergesWithoutOvershootAtAnyStep) {
    const float steps[] = {1.0f / 120, 1.0f / 60, 0.1f, 0.5f, 2.0f};
    for (const float dt : steps) {
        for (const float goal : {10.0f, -10.0f}) {
            SCOPED_TRACE(testing::Message() << "dt " << dt << " goal " << goal);
            float x = 0, velocity = 0, previous = 0;
            for (int i = 0; i < 2000; ++i) {
                x = smoothDamp(x, goal, velocity, 0.3f, dt);
                ASSERT_LE(std::fabs(x), std::fabs(goal)) << "passed the goal at step " << i;
                ASSERT_GE(std::fabs(x), std::fabs(previous)) << "turned back at step " << i;
                previous = x;
            }
            EXPECT_NEAR(x, goal, 1e-3f);
        }
    }
    // A step that would fly past the goal lands on it and stops the spring.
    float velocity = 1000;
    // At speed 1000 a sixtieth of a second covers about 16.7, far past 1.5.
    EXPECT_EQ(smoothDamp(0, 1.5f, velocity, 0.3f, 1.0f / 60), 1.5f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -1000;
    EXPECT_EQ(smoothDamp(0, -1.5f, velocity, 0.3f, 1.0f / 60), -1.5f);
    EXPECT_EQ(velocity, 0.0f);
    // Moving away at speed: the spring turns round and never passes the goal on the way back.
    velocity = -50;
    float x = 1;
    for (int i = 0; i < 600; ++i) {
        x = smoothDamp(x, 1.5f, velocity, 0.1f, 1.0f / 60);
        ASSERT_LE(x, 1.5f);
    }
    EXPECT_NEAR(x, 1.5f, 1e-4f);
}

TEST(EasingTest, SmoothDampEdgeCases) {
    float velocity = 3;
    EXPECT_EQ(smoothDamp(4, 10, velocity, 0.3f, 0), 4.0f) << "a frozen frame does not move";
    EXPECT_EQ(velocity, 3.0f);
    velocity = 0;
    const float x = smoothDamp(0, 10, velocity, 0, 1.0f / 60);
    EXPECT_TRUE(std::isfinite(x)) << "a zero smoothing time is held at 0.0001";
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // The speed limit caps how far a step can pull.
    velocity = 0;
    float y = 0;
    // Sixty steps make one second, so a limit of 5 per second allows about 5 units although the
    // goal is 1000 away.
    for (int i = 0; i < 60; ++i) y = smoothDamp(y, 1000, velocity, 0.1f, 1.0f / 60, 5);
    EXPECT_LT(y, 5.5f);
    EXPECT_GT(y, 4.0f);
}

TEST(EasingTest, SmoothDampAngleTurnsTheShortWay) {
    float velocity = 0, a = 350;
    for (int i = 0; i < 300; ++i) a = smoothDampAngle(a, 10, velocity, 0.075f, 1.0f / 60);
    // From 350 the short way to 10 is 20 forwards, so the angle settles at 370 and is not wrapped.
    EXPECT_NEAR(a, 370.0f, 1e-3f);
}

TEST(EasingTest, SmoothDampVec3LandsWithoutOvershoot) {
    const Vec3 goal{3, -4, 12};
    Vec3 p = Vec3::zero(), velocity = Vec3::zero();
    float lastDistance = Vec3::Distance(p, goal);
    for (int i = 0; i < 600; ++i) {
        p = smoothDamp(p, goal, velocity, 0.2f, 1.0f / 60);
        const float d = Vec3::Distance(p, goal);
        // The distance may shrink or stand still; the small allowance is for rounding.
        ASSERT_LE(d, lastDistance + 1e-6f);
        lastDistance = d;
    }
    EXPECT_LT(lastDistance, 1e-3f);
    Vec3 v2 = Vec3::zero();
    const Vec3 capped = smoothDamp(Vec3::zero(), Vec3{100, 0, 0}, v2, 0.1f, 1.0f / 60, 2);
    EXPECT_LT(capped.x, 2.0f / 60 + 1e-4f);
}

}  // namespace
}  // namespace wc
