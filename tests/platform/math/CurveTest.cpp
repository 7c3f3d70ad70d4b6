#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace wc {
namespace {

TEST(CurveTest, EmptySingleAndClampedEnds) {
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    const Curve single({{2, 7}});
    EXPECT_EQ(single.Evaluate(-100), 7.0f);
    EXPECT_EQ(single.Evaluate(100), 7.0f);
    const Curve c = Curve::Linear(0, 1, 2, 5);
    EXPECT_EQ(c.Evaluate(-1), 1.0f);
    EXPECT_EQ(c.Evaluate(3), 5.0f);
    EXPECT_EQ(Curve::Constant(4).Evaluate(0.3f), 4.0f);
    EXPECT_EQ(Curve::Constant(4).Evaluate(9), 4.0f);
}

TEST(CurveTest, LinearIsAStraightLine) {
    const Curve c = Curve::Linear(1, 10, 3, 30);
    for (const float t : {1.0f, 1.5f, 2.0f, 2.25f, 3.0f}) EXPECT_NEAR(c.Evaluate(t), 10 * t, 1e-4f) << t;
    // Equal times cannot make a slope: the step holds and nothing is NaN.
    const Curve step = Curve::Linear(1, 0, 1, 5);
    EXPECT_EQ(step.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

TEST(CurveTest, HermiteUsesOutTangentOfLeftAndInTangentOfRightScaledByTheInterval) {
    // Flat tangents over [0, 2]: smoothstep, 0.5 in the middle, 0.15625 at a quarter.
    const Curve flat({{0, 0, 0, 0}, {2, 1, 0, 0}});
    struct Case { float t, v; };
    for (const Case c : {Case{0, 0}, Case{0.5f, 0.15625f}, Case{1, 0.5f}, Case{1.5f, 0.84375f}, Case{2, 1}})
        EXPECT_NEAR(flat.Evaluate(c.t), c.v, 1e-5f) << c.t;
    // Only the left key's out tangent (3) and the right key's in tangent (-1) shape the segment;
    // h10 * span * 3 + h11 * span * (-1) at s = 0.5 with span 2 adds 0.75 + 0.25 to the midpoint 0.5.
    const Curve shaped({{0, 0, 99, 3}, {2, 1, -1, 99}});
    EXPECT_NEAR(shaped.Evaluate(1), 1.5f, 1e-5f);
    // The slope at the left key is the out tangent.
    EXPECT_NEAR((shaped.Evaluate(0.001f) - shaped.Evaluate(0)) / 0.001f, 3.0f, 0.02f);
}

TEST(CurveTest, KeysAreSortedAndAddKeyKeepsOrder) {
    Curve c({{2, 20}, {0, 0}, {1, 10}});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[2].time, 2.0f);
    c.AddKey({1.5f, 15});
    c.AddKey({-1, -10});
    ASSERT_EQ(c.keys().size(), 5u);
    for (size_t i = 1; i < c.keys().size(); ++i) EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time);
    EXPECT_EQ(c.Evaluate(1.5f), 15.0f);
}

TEST(CurveTest, EqualTimesJumpAndInfiniteTangentsStep) {
    const Curve jump({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    EXPECT_EQ(jump.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(jump.Evaluate(1), 5.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const Curve stepped({{0, 1, 0, inf}, {1, 2, 0, 0}});
    EXPECT_EQ(stepped.Evaluate(0.9f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1), 2.0f);
}

}  // namespace
}  // namespace wc
