/*
 * Pins down the rotation conventions and the numeric edges of the quaternion type. Results are
 * judged mainly by where they send a vector or by the angle between two rotations, because q and
 * -q turn things alike and comparing components would tell them apart. Exact equality is kept for
 * results that must be the identity or the target itself. Angles handed to the quaternion are in
 * degrees, with pitch about x, yaw about y and roll about z.
 */
#include "platform/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

constexpr float kTol = 1e-5f;

void ExpectVec(Vec3 actual, Vec3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation, whichever of q and -q represents it.
void ExpectSameRotation(Quat a, Quat b, float tolDegrees = 1e-3f) { EXPECT_LT(Quat::Angle(a, b), tolDegrees); }

bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(QuatTest, EulerFollowsTheFrameConventions) {
    const float s10 = std::sin(10.0f * 3.14159265f / 180), c10 = std::cos(10.0f * 3.14159265f / 180);
    struct Case { Vec3 euler; Vec3 v; Vec3 expected; const char* why; };
    const Case cases[] = {
        {{10, 0, 0}, Vec3::forward(), {0, -s10, c10}, "positive pitch turns the front down"},
        {{90, 0, 0}, Vec3::forward(), Vec3::down(), "pitch 90 points the front at the ground"},
        {{-90, 0, 0}, Vec3::forward(), Vec3::up(), "a wheelie pitch points the front up"},
        {{0, 90, 0}, Vec3::forward(), Vec3::right(), "positive yaw turns forward toward +x"},
        {{0, 90, 0}, Vec3::right(), Vec3::back(), "yaw 90 turns right to back"},
        {{0, 0, 90}, Vec3::right(), Vec3::up(), "positive roll lifts +x"},
        {{0, 0, 90}, Vec3::forward(), Vec3::forward(), "roll keeps the forward axis"},
        // Roll takes right to up, pitch takes up to forward, yaw takes forward to right.
        {{90, 90, 90}, Vec3::right(), Vec3::right(), "roll, then pitch, then yaw"},
        {{90, 90, 90}, Vec3::forward(), Vec3::down(), "roll keeps forward, pitch sends it down"},
        {{0, 180, 0}, Vec3::forward(), Vec3::back(), "half a turn of yaw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectVec(Quat::Euler(c.euler) * c.v, c.expected);
    }
}

TEST(QuatTest, EulerEqualsYawTimesPitchTimesRoll) {
    const Vec3 angles[] = {{10, 20, 30}, {-24, 0, 0}, {45, -135, 15}, {89, 270, -60}, {-170, 400, 720}};
    for (const Vec3 e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        // The right factor acts first, so this rolls, then pitches, then yaws.
        const Quat composed = Quat::AngleAxis(e.y, Vec3::up()) * Quat::AngleAxis(e.x, Vec3::right()) *
                              Quat::AngleAxis(e.z, Vec3::forward());
        ExpectSameRotation(Quat::Euler(e), composed);
        ExpectSameRotation(Quat::Euler(e.x, e.y, e.z), composed);
    }
}

TEST(QuatTest, ProductAppliesTheRightOperandFirst) {
    // b turns forward to right, which pitching about x leaves alone. In the other order forward
    // would first pitch to (0, -0.5, 0.87) and then yaw to (0.87, -0.5, 0).
    const Quat a = Quat::Euler(30, 0, 0), b = Quat::Euler(0, 90, 0);
    const Vec3 v{0.3f, -1.2f, 2.0f};
    ExpectVec((a * b) * v, a * (b * v));
    // Yaw then pitch is not pitch then yaw.
    ExpectVec((a * b) * Vec3::forward(), a * Vec3::right());
}

TEST(QuatTest, EulerAnglesReadBackIntoZeroTo360) {
    struct Case { Vec3 in; Vec3 out; };
    // Pitches stay between -90 and 90, where the three angles are unique but for whole turns: -24
    // + 360 = 336, and 725 - 720 = 5.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-24, 0, 0}, {336, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-45, -90, -170}, {315, 270, 190}},
        {{89, 359.5f, 0.25f}, {89, 359.5f, 0.25f}},
        {{-89, 725, 0}, {271, 5, 0}},
        {{30, 0, 180}, {30, 0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vec3 e = Quat::Euler(c.in).eulerAngles();
        ExpectVec(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(QuatTest, TinyNegativeAnglesWrapBelow360) {
    // Floats just below 360 are about 3e-5 apart, so -1e-5 + 360 rounds to exactly 360, which lies
    // outside the half-open range; the wrap has to catch that.
    const Vec3 e = Quat::Euler(0, -1e-5f, 0).eulerAngles();
    EXPECT_LT(e.y, 360.0f);
    EXPECT_GE(e.y, 0.0f);
}

TEST(QuatTest, GimbalLockReadsBackTheSameRotationWithoutNaN) {
    // At pitch 90 or -90 yaw and roll turn about the same vertical axis, so only their difference
    // or sum survives: {90, 30, 20} is the same rotation as {90, 10, 0}, and {-90, 30, 20} as
    // {-90, 50, 0}. The reading must put the whole turn into yaw and leave roll at zero.
    const Vec3 cases[] = {{90, 30, 20}, {-90, 30, 20}, {90, 0, 0}, {-90, 200, -45}};
    for (const Vec3 in : cases) {
        SCOPED_TRACE(testing::Message() << in.x << "," << in.y << "," << in.z);
        const Vec3 e = Quat::Euler(in).eulerAngles();
        ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        // Looser, because the sine of a pitch 0.05 degrees off 90 differs from 1 by only 3.8e-7.
        ExpectSameRotation(Quat::Euler(e), Quat::Euler(in), 0.05f);
    }
}

TEST(QuatTest, LookRotationTurnsForwardOntoTheDirectionWithUpKeptUp) {
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, 0, 4}, {1, 1, 1}, {-2, -5, 0.5f}};
    for (const Vec3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quat q = Quat::LookRotation(d);
        ExpectVec(q * Vec3::forward(), d.normalized());
        EXPECT_NEAR((q * Vec3::right()).y, 0.0f, kTol) << "no roll: right stays level";
        // A level right axis also fits an upside-down frame; this rules that out.
        EXPECT_GT((q * Vec3::up()).y, 0.0f);
    }
    ExpectSameRotation(Quat::LookRotation(Vec3::right()), Quat::Euler(0, 90, 0));
    ExpectSameRotation(Quat::LookRotation(Vec3{0, -1, 1}), Quat::Euler(45, 0, 0));
}

TEST(QuatTest, LookRotationDegenerateCases) {
    EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
    // With the direction along up, the cross product that would give the right axis is zero. Roll
    // is then free, so only the forward axis is checked.
    for (const Vec3 d : {Vec3::up(), Vec3::down(), Vec3{0, 1e-3f, 0}}) {
        const Quat q = Quat::LookRotation(d);
        ASSERT_TRUE(Finite(q));
        ExpectVec(q * Vec3::forward(), d.normalized());
    }
    // A custom up along the direction is just as degenerate.
    const Quat q = Quat::LookRotation(Vec3::right(), Vec3::right());
    ASSERT_TRUE(Finite(q));
    ExpectVec(q * Vec3::forward(), Vec3::right());
}

TEST(QuatTest, FromToRotationTakesTheShortestTurn) {
    struct Case { Vec3 from, to; float degrees; };
    // Opposite vectors have no single shortest axis, so those rows fix the angle and the landing
    // point but not the path. The second row is atan(4 / 1) = 75.96 degrees, and lengths must not
    // matter.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right(), 90},
        {Vec3::forward(), Vec3{0, 4, 1}, 75.96376f},
        {Vec3{1, 2, 3}, Vec3{1, 2, 3} * 5.0f, 0},
        {Vec3::forward(), Vec3::back(), 180},
        {Vec3::right(), Vec3::left(), 180},
        {Vec3{0.2f, -1, 0.1f}, Vec3{-0.2f, 1, -0.1f}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z);
        const Quat q = Quat::FromToRotation(c.from, c.to);
        ASSERT_TRUE(Finite(q));
        ExpectVec(q * c.from.normalized(), c.to.normalized());
        EXPECT_NEAR(Quat::Angle(Quat::identity(), q), c.degrees, 1e-3f);
    }
    EXPECT_EQ(Quat::FromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(QuatTest, InverseUndoesTheRotation) {
    const Quat q = Quat::Euler(20, -70, 35);
    ExpectSameRotation(q * Quat::Inverse(q), Quat::identity());
    const Vec3 v{1, 2, 3};
    ExpectVec(Quat::Inverse(q) * (q * v), v, 1e-5f * 4);
    // A non-unit quaternion still inverts.
    const Quat scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // Negating x, y and z alone would give w = 4 here, the squared length; the inverse must also
    // divide by it.
    const Quat p = scaled * Quat::Inverse(scaled);
    EXPECT_NEAR(p.w, 1.0f, kTol);
}

TEST(QuatTest, SlerpAndLerpTakeTheShortWayAndClampT) {
    const Quat a = Quat::identity(), b = Quat::Euler(0, 90, 0);
    // The same rotation as b, but its dot product with a is -0.71, so blending without flipping a
    // sign would go round the 270-degree way.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    struct Case { float t; float yaw; };
    const Case cases[] = {{0, 0}, {0.5f, 45}, {0.25f, 22.5f}, {1, 90}, {2, 90}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectSameRotation(Quat::Slerp(a, b, c.t), Quat::Euler(0, c.yaw, 0));
        ExpectSameRotation(Quat::Slerp(a, negB, c.t), Quat::Euler(0, c.yaw, 0));
        // Lerp follows the same path, only not at constant speed.
        EXPECT_NEAR((Quat::Lerp(a, negB, c.t) * Vec3::forward()).y, 0.0f, kTol);
    }
    ExpectSameRotation(Quat::Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
    ExpectSameRotation(Quat::Slerp(b, b, 0.3f), b);
}

TEST(QuatTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 30, 0), Quat::Euler(0, 75, 0)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20.0f, 1e-3f);
    // The cosine of half of 0.01 degrees rounds to 1 in float, so an arc cosine of the dot product
    // would read 0 here.
    EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0.01f, 0, 0)), 0.01f, 1e-4f);
    const Quat q = Quat::Euler(12, 34, 56);
    EXPECT_NEAR(Quat::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
}

TEST(QuatTest, RotateTowardsStepsAndLandsExactly) {
    const Quat from = Quat::identity(), to = Quat::Euler(0, 45, 0);
    Quat q = from;
    // From 40 only 5 degrees remain, less than the step of 10, so the turn stops at 45 and a
    // further call keeps it there.
    const float expected[] = {10, 20, 30, 40, 45, 45};
    for (const float yaw : expected) {
        q = Quat::RotateTowards(q, to, 10);
        EXPECT_NEAR(Quat::Angle(from, q), yaw, 1e-3f);
    }
    // Exact, so callers can compare with the target to see that the turn is done.
    EXPECT_EQ(q, to);
}

TEST(QuatTest, NormalizedAndAngleAxisEdgeCases) {
    EXPECT_EQ((Quat{0, 0, 0, 0}).normalized(), Quat::identity());
    const Quat n = Quat{0, 0, 0, 3}.normalized();
    EXPECT_FLOAT_EQ(n.w, 1.0f);
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::zero()), Quat::identity());
    // The axis need not be of unit length.
    ExpectSameRotation(Quat::AngleAxis(30, Vec3{0, 5, 0}), Quat::Euler(0, 30, 0));
}

}  // namespace
}  // namespace wc
