#pragma once
// Two floats: screen positions in pixels, touch deltas, joystick values, designer limits.
#include <cmath>

namespace wc {

struct Vec2 {
    float x = 0;
    float y = 0;

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 have no usable direction and normalise to zero, never to NaN.
    Vec2 normalized() const {
        const float m = magnitude();
        return m > kNormalizeEpsilon ? Vec2{x / m, y / m} : zero();
    }

    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}.magnitude(); }
    static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t)); }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
    friend constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }
    // Exact comparison: code that wants a tolerance says which one.
    friend constexpr bool operator==(Vec2, Vec2) = default;

    static constexpr float kNormalizeEpsilon = 1e-5f;
};

}  // namespace wc
