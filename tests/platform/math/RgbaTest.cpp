/*
 * Checks that byte colours become floats from 0 to 1 with out-of-range bytes clamped, and that
 * blending stays between its two ends.
 */
#include "platform/math/Rgba.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(RgbaTest, FromBytesDividesBy255AndHoldsTheEnds) {
    const Rgba c = Rgba::FromBytes(255, 128, 0);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(Rgba::FromBytes(300, -5, 255, 0), (Rgba{1, 0, 1, 0}));
    EXPECT_EQ(Rgba{}, (Rgba{1, 1, 1, 1}));
}

TEST(RgbaTest, LerpClampsT) {
    const Rgba yellow{1, 0.92156863f, 0.015686275f, 1}, red{1, 0, 0, 1};
    const Rgba mid = Rgba::Lerp(yellow, red, 0.2f);
    // Red has no green, so a fifth of the way leaves four fifths of yellow's.
    EXPECT_FLOAT_EQ(mid.g, 0.92156863f * 0.8f);
    EXPECT_EQ(Rgba::Lerp(yellow, red, 5), red);
    EXPECT_EQ(Rgba::Lerp(yellow, red, -5), yellow);
}

}  // namespace
}  // namespace wc
