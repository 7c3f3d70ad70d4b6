#pragma once
// Three floats in metres (or metres per second). y is up, +z is an object's forward axis, +x its right.
#include <cmath>
#include <stdexcept>
#include <string>

namespace wc {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 have no usable direction and normalise to zero, never to NaN.
    Vec3 normalized() const {
        const float m = magnitude();
        return m > kNormalizeEpsilon ? Vec3{x / m, y / m, z / m} : zero();
    }

    float& operator[](int i) {
        switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: OutOfRange(i);
        }
    }
    float operator[](int i) const {
        switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: OutOfRange(i);
        }
    }

    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude(); }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t)); }

    // Projection onto a zero normal is zero rather than NaN.
    static Vec3 Project(Vec3 v, Vec3 onNormal) {
        const float sqr = Dot(onNormal, onNormal);
        if (sqr < kProjectEpsilon) return zero();
        const float s = Dot(v, onNormal) / sqr;
        return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
    }
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
        const Vec3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }

    // Unsigned angle in degrees, 0..180. atan2 keeps small angles exact where acos of a dot loses them;
    // a zero vector gives 0.
    static float Angle(Vec3 from, Vec3 to) {
        return static_cast<float>(std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * kRadToDeg);
    }
    // Angle from `from` to `to`, negative when the turn is clockwise seen from the tip of `axis`.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
        const float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }

    // Moves at most maxDelta towards target and lands on it exactly, never overshooting.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        const Vec3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        const float sqr = d.sqrMagnitude();
        if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
        const float s = maxDelta / std::sqrt(sqr);
        return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s};
    }
    static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        const float s = maxLength / std::sqrt(sqr);
        return {v.x * s, v.y * s, v.z * s};
    }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 v) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    // Exact comparison: code that wants a tolerance says which one.
    friend constexpr bool operator==(Vec3, Vec3) = default;

    static constexpr float kNormalizeEpsilon = 1e-5f;
    static constexpr float kProjectEpsilon = 1e-15f;
    static constexpr double kRadToDeg = 57.29577951308232;

private:
    [[noreturn]] static void OutOfRange(int i) {
        throw std::out_of_range("Vec3 index " + std::to_string(i) + " is outside 0..2");
    }
};

}  // namespace wc
