/*
 * Checks the arithmetic of the 2D vector, including that normalising zero gives zero and that Lerp
 * clamps its fraction.
 */
#include "platform/math/Vec2.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(Vec2Test, MagnitudeNormalizeAndLerp) {
    EXPECT_FLOAT_EQ((Vec2{3, 4}).magnitude(), 5.0f);
    EXPECT_EQ((Vec2{3, 4}).normalized(), (Vec2{0.6f, 0.8f}));
    EXPECT_EQ(Vec2::zero().normalized(), Vec2::zero());
    EXPECT_FLOAT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Vec2::Dot({1, 2}, {3, -4}), -5.0f);
    EXPECT_EQ(Vec2::Lerp({0, 0}, {10, 20}, 0.5f), (Vec2{5, 10}));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {10, 20}, 3), (Vec2{10, 20}));
    Vec2 v{1, 1};
    v -= Vec2{2, 0};
    v *= 3;
    EXPECT_EQ(v, (Vec2{-3, 3}));
    // Negation binds first: (3, -3), then (6, -6), then (2, -2).
    EXPECT_EQ(-v * 2.0f / 3.0f, (Vec2{2, -2}));
}

}  // namespace
}  // namespace wc
