#pragma once
// The city's own dice: the same seed lays out the same city on every machine, and building it never
// draws from the game's random numbers.
#include <cstdint>

namespace wc {

class CityDice {
public:
    CityDice(std::uint32_t seed, std::uint32_t salt) : s_(seed * 2654435761u ^ (salt + 0x9E3779B9u) * 40503u) {
        if (s_ == 0) s_ = 1;
        for (int i = 0; i < 4; ++i) Next();
    }
    // 0 (included) to 1 (excluded).
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    // a to b, both included.
    int Int(int a, int b) { return a + static_cast<int>(Next() * static_cast<float>(b - a + 1)); }

private:
    std::uint32_t s_;
};

} // namespace wc
