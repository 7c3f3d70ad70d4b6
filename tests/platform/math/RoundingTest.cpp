/*
 * Checks the float-to-int conversions: halves round to the even neighbour, values beyond int
 * saturate, and NaN becomes 0.
 */
#include "platform/math/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace wc {
namespace {

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    struct Case { float v; int r; };
    // Some rows catch rounding done by adding or subtracting 0.5 and truncating: -0.49999997 - 0.5
    // already rounds to -1, and 8388609 + 0.5 to 8388610, since floats that large have no
    // fraction.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {3.5f, 4},         {-0.5f, 0},   {-1.5f, -2},
        {-2.5f, -2}, {127.5f, 128}, {2.4999998f, 2}, {2.5000002f, 3}, {-0.49999997f, 0}, {0, 0},
        {0.5f * 255, 128}, {33.6f, 34}, {8388609.0f, 8388609},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(roundToInt(c.v), c.r);
        EXPECT_EQ(round(c.v), float(c.r));
    }
    EXPECT_EQ(roundToInt(2.5), 2);
}

TEST(RoundingTest, FloorCeilTrunc) {
    struct Case { float v; int f, c, t; };
    const Case cases[] = {{1.5f, 1, 2, 1}, {-1.5f, -2, -1, -1}, {3, 3, 3, 3}, {-0.2f, -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(floorToInt(c.v), c.f);
        EXPECT_EQ(ceilToInt(c.v), c.c);
        EXPECT_EQ(truncToInt(c.v), c.t);
    }
}

TEST(RoundingTest, ConversionsSaturateAndNaNGivesZero) {
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (const auto f : {+[](float v) { return roundToInt(v); }, +[](float v) { return floorToInt(v); },
                         +[](float v) { return ceilToInt(v); }, +[](float v) { return truncToInt(v); }}) {
        // The largest int is about 2.147e9, so 3e9 does not fit.
        EXPECT_EQ(f(3e9f), max);
        EXPECT_EQ(f(-3e9f), min);
        EXPECT_EQ(f(inf), max);
        EXPECT_EQ(f(-inf), min);
        EXPECT_EQ(f(nan), 0);
    }
}

}  // namespace
}  // namespace wc
