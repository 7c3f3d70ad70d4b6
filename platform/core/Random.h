#pragma once
// The process's one random generator. Draws are derived from the raw 32-bit outputs of a Mersenne twister
// by our own arithmetic, so a seed gives the same sequence with every compiler and standard library and a
// recorded script replays the same draws.
#include <cstdint>

namespace wc {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // Uniform in [minInclusive, maxExclusive), without modulo bias; maxExclusive <= minInclusive gives
    // minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive] (either order of the bounds).
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Smooth 2D noise in 0..1, 0.5 on every whole-number grid point. It does not depend on the seed.
    static float PerlinNoise(float x, float y);
    // One raw 32-bit output of the generator.
    static std::uint32_t NextUInt();
};

}  // namespace wc
