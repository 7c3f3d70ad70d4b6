/*
 * Turns the raw outputs of one shared Mersenne twister into integers and floats, and holds the
 * compiled body of the stb noise function. Each draw advances the same engine, so the order of
 * calls shapes the sequence; the noise draws nothing.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <random>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#pragma GCC diagnostic pop

namespace wc {
namespace {

// Default-constructed, so the sequence is fixed even before Seed is called.
std::mt19937& Engine() {
    static std::mt19937 engine;
    return engine;
}

}  // namespace

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(Engine()()); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty span returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift with rejection of the short first stretch: every value of the span is equally likely.
    std::uint64_t m = std::uint64_t(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span in 32-bit arithmetic: for a span of 6 it is 4, so low parts 0..3
        // are drawn again.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

// Dividing by 2^32 - 1 lets the largest output reach exactly 1.
float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    const double u = NextUInt() / 4294967295.0;
    const double r = minInclusive + (double(maxInclusive) - minInclusive) * u;
    // Rounding back to float must not step outside the bounds.
    const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(r), lo, hi);
}

float Random::PerlinNoise(float x, float y) {
    const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    // Maps noise around -1..1 onto 0..1 and cuts off any overshoot.
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

}  // namespace wc
