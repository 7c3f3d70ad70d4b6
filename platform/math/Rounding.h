#pragma once
// Rounding to whole numbers. Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the game's
// read-outs and colour texts expect. Conversions to int saturate at the int range and give 0 for NaN,
// so a runaway value shows as a big number instead of undefined behaviour.
#include <cmath>
#include <limits>

namespace wc {

namespace rounding_detail {
inline int Saturate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// Exact for every float: the double holds both the value and its distance to the floor without rounding.
inline double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}
}  // namespace rounding_detail

inline float round(float v) { return static_cast<float>(rounding_detail::RoundHalfEven(v)); }
inline int roundToInt(float v) { return rounding_detail::Saturate(rounding_detail::RoundHalfEven(v)); }
inline int roundToInt(double v) { return rounding_detail::Saturate(rounding_detail::RoundHalfEven(v)); }
inline int floorToInt(float v) { return rounding_detail::Saturate(std::floor(double(v))); }
inline int ceilToInt(float v) { return rounding_detail::Saturate(std::ceil(double(v))); }
inline int truncToInt(float v) { return rounding_detail::Saturate(std::trunc(double(v))); }

}  // namespace wc
