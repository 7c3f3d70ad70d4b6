/*
 * Checks the 3D vector's geometry helpers against values worked out by hand. Results open to
 * rounding are compared within a tolerance; those that should be an input, zero or small whole
 * numbers are compared exactly.
 */
#include "platform/math/Vec3.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace wc {
namespace {

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Vec3Test, CrossFollowsTheRightHandRuleOfTheFormula) {
    // Swapping the operands would flip the sign, so the order right, up, forward matters to code
    // that builds axes.
    ExpectVec(Vec3::Cross(Vec3::right(), Vec3::up()), Vec3::forward());
    ExpectVec(Vec3::Cross(Vec3::up(), Vec3::forward()), Vec3::right());
    ExpectVec(Vec3::Cross(Vec3::forward(), Vec3::right()), Vec3::up());
}

TEST(Vec3Test, NormalizedKeepsTinyVectorsAtZero) {
    ExpectVec(Vec3{3, 0, 4}.normalized(), {0.6f, 0, 0.8f});
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    // The cut-off for treating a vector as zero lies somewhere between 1e-6 and 2e-5 in length.
    EXPECT_EQ((Vec3{1e-6f, 0, 0}).normalized(), Vec3::zero());
    ExpectVec(Vec3{2e-5f, 0, 0}.normalized(), Vec3::right());
}

TEST(Vec3Test, AngleAndSignedAngle) {
    struct Case { Vec3 from, to; float angle; };
    // In the 0.0057 row the cosine differs from 1 by 5e-9, less than a float can show, so an arc
    // cosine of it would give 0.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right(), 90},
        {Vec3::forward(), Vec3::back(), 180},
        {Vec3::forward(), Vec3{0, 1, 1}, 45},
        {Vec3{2, 0, 0}, Vec3{5, 0, 0}, 0},
        {Vec3::forward(), Vec3{0, 0.001f, 10}, 0.0057295f},
        {Vec3::zero(), Vec3::up(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.angle, 1e-4f);
    }
    // A positive yaw (forward toward right) is a positive signed angle about up.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::right(), Vec3::down()), -90.0f, 1e-4f);
}

TEST(Vec3Test, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    const Vec3 target{10, 0, 0};
    ExpectVec(Vec3::MoveTowards(Vec3::zero(), target, 3), {3, 0, 0});
    EXPECT_EQ(Vec3::MoveTowards(Vec3{9, 0, 0}, target, 3), target);
    // No distance is left here, and dividing by it to get a direction would give NaN.
    EXPECT_EQ(Vec3::MoveTowards(target, target, 0), target);
    ExpectVec(Vec3::ClampMagnitude(Vec3{3, 0, 4}, 1), {0.6f, 0, 0.8f});
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3{3, 0, 4}, 6), (Vec3{3, 0, 4}));
}

TEST(Vec3Test, ProjectionsAndLerp) {
    // The axis need not be of unit length: 10 / 25 * 5 = 2.
    ExpectVec(Vec3::Project(Vec3{1, 2, 3}, Vec3{0, 5, 0}), {0, 2, 0});
    ExpectVec(Vec3::ProjectOnPlane(Vec3{1, 2, 3}, Vec3::up()), {1, 0, 3});
    EXPECT_EQ(Vec3::Project(Vec3{1, 2, 3}, Vec3::zero()), Vec3::zero());
    const Vec3 a{0, 0, 0}, b{10, -10, 2};
    EXPECT_EQ(Vec3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vec3::Lerp(a, b, -1), a);
    ExpectVec(Vec3::LerpUnclamped(a, b, 1.5f), {15, -15, 3});
    EXPECT_EQ(Vec3::Scale(Vec3{1, 2, 3}, Vec3{2, 3, 4}), (Vec3{2, 6, 12}));
}

TEST(Vec3Test, IndexingAndOperators) {
    Vec3 v{1, 2, 3};
    v[1] = 5;
    EXPECT_EQ(v, (Vec3{1, 5, 3}));
    // Reaches the const overload of the index operator.
    const Vec3& c = v;
    EXPECT_EQ(c[2], 3);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(c[-1], std::out_of_range);
    v += Vec3::one();
    v *= 2;
    EXPECT_EQ(v, (Vec3{4, 12, 8}));
    // That is (-1, -3, -2) + (2, 2, 2).
    EXPECT_EQ(-v / 4 + 2.0f * Vec3::one(), (Vec3{1, -1, 0}));
    EXPECT_NE(v, Vec3::zero());
}

}  // namespace
}  // namespace wc
