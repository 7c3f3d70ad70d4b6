#pragma once
// A rotation quaternion (x, y, z, w). Rotations follow the right-hand matrix formulas in a y-up, z-forward,
// x-right frame: a positive pitch (about x) turns the front down, a positive yaw (about y) turns +z toward
// +x. Euler angles are degrees, applied roll (z) first, then pitch (x), then yaw (y).
#include "platform/math/Vec3.h"

namespace wc {

struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // Euler(p, y, r) == AngleAxis(y, up) * AngleAxis(p, right) * AngleAxis(r, forward).
    static Quat Euler(float pitchX, float yawY, float rollZ);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Degrees, each brought into [0, 360). At pitch ±90 (gimbal lock) the roll reads back as 0 and the
    // yaw carries the whole turn about the vertical.
    Vec3 eulerAngles() const;

    // A zero axis gives the identity.
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Turns +z onto forward with up as up. A zero forward gives the identity; a forward along up takes
    // the shortest turn from +z instead.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // The shortest rotation taking the direction of from onto the direction of to (zero vectors: identity).
    static Quat FromToRotation(Vec3 from, Vec3 to);

    static Quat Inverse(Quat q);
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Both take the shorter way round and return a unit quaternion; t is clamped to 0..1.
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    static Quat Lerp(Quat a, Quat b, float t);
    // Angle in degrees (0..180) of the rotation that takes a to b.
    static float Angle(Quat a, Quat b);
    // Turns from toward to by at most maxDegrees, landing on to exactly.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

    // A zero quaternion normalises to the identity.
    Quat normalized() const;

    // (a * b) * v == a * (b * v): b is applied first.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        // v + 2w(u × v) + 2u × (u × v), with u the vector part.
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::Cross(u, t);
    }
    friend constexpr bool operator==(Quat, Quat) = default;
};

}  // namespace wc
