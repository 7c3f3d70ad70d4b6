/*
 * Pins the random generator in two ways: exact outputs for given seeds, and the range and spread
 * of large samples. Integer and float draws share one seeded stream, so reseeding replays them all
 * and the order of the calls is part of the result. Noise stands apart from that stream: it is a
 * fixed function of its coordinates.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace wc {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    // Mixes the three kinds of draw, so the comparison also fails if one of them takes a different
    // number of outputs from the stream.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::value());
        }
        return out;
    };
    Random::Seed(42);
    const std::vector<float> a = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), a);
    Random::Seed(43);
    EXPECT_NE(draw(), a);
}

// The draws come from our own arithmetic on the twister's outputs, so they are pinned for every build:
// a change here breaks every recorded script.
TEST(RandomTest, SequenceIsPortable) {
    Random::Seed(5489);
    // 5489 is the default seed of the standard 32-bit Mersenne Twister, and this is its well-known
    // first output.
    EXPECT_EQ(Random::NextUInt(), 3499211612u);
    Random::Seed(1);
    const int ints[] = {Random::Range(0, 100), Random::Range(0, 100), Random::Range(8, 12)};
    Random::Seed(1);
    // A braced list is evaluated left to right, so after the same seed raw[i] is the very output
    // that ints[i] was made from, provided each draw consumes just one.
    const std::uint32_t raw[] = {Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
    // Scales the 32-bit output to the range by a 64-bit product and keeps the upper half: an
    // output of 2^31 gives 50. In 32 bits the product would overflow.
    EXPECT_EQ(ints[0], int((std::uint64_t(raw[0]) * 100) >> 32));
    EXPECT_EQ(ints[1], int((std::uint64_t(raw[1]) * 100) >> 32));
    // Range(8, 12) excludes 12, so its width is 4 and the results are 8 to 11.
    EXPECT_EQ(ints[2], 8 + int((std::uint64_t(raw[2]) * 4) >> 32));
}

TEST(RandomTest, IntRangesStayInsideAndReachEveryValue) {
    Random::Seed(7);
    struct Case { int lo, hi; };
    for (const Case c : {Case{8, 12}, Case{1000, 9991}, Case{-3, 3}, Case{1, 101}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        std::vector<int> seen(size_t(c.hi - c.lo), 0);
        for (int i = 0; i < 200000; ++i) {
            const int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++seen[size_t(v - c.lo)];
        }
        // With 100 values each expects 2000 hits, and the allowed 200 is over four standard
        // deviations. The range of 8991 values gets only about 22 hits each, where chance alone
        // would exceed 10%.
        if (seen.size() <= 100) {
            // Uniform: every value within 10% of its share.
            const double share = 200000.0 / double(seen.size());
            for (const int n : seen) EXPECT_NEAR(n, share, share * 0.1);
        }
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives back its lower argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so the subtraction has to be
        // done in a wider or unsigned type.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random::Seed(11);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        // Unlike the integer version, the float version accepts its ends in reverse and still
        // draws between them.
        const float swapped = Random::Range(3.0f, -3.0f);
        ASSERT_GE(swapped, -3.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, PerlinNoiseIsSmoothAndInZeroToOne) {
    // Gradient noise is zero at whole-number coordinates, which lands on 0.5 once mapped to 0..1.
    EXPECT_FLOAT_EQ(Random::PerlinNoise(3, 0), 0.5f);
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        const float t = float(i) * 0.013f;
        const float a = Random::PerlinNoise(t, 0.37f), b = Random::PerlinNoise(t + 0.001f, 0.37f);
        ASSERT_GE(a, 0.0f);
        ASSERT_LE(a, 1.0f);
        ASSERT_LT(std::fabs(a - b), 0.01f) << "not smooth at " << t;
        lo = std::fmin(lo, a);
        hi = std::fmax(hi, a);
    }
    // Without these two bounds a constant 0.5 would pass the smoothness and range tests above.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // Reseeding between two equal lookups shows that the noise does not depend on the generator's
    // state.
    Random::Seed(1);
    const float before = Random::PerlinNoise(1.3f, 2.7f);
    Random::Seed(2);
    EXPECT_EQ(Random::PerlinNoise(1.3f, 2.7f), before);
}

}  // namespace
}  // namespace wc
