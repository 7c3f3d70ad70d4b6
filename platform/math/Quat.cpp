/*
 * Builds, converts and blends rotations, with the trigonometry done in double and narrowed to
 * float at the end. Euler and axis-angle input becomes a quaternion directly through half angles,
 * while a look direction goes through a 3x3 matrix and FromMatrix; eulerAngles takes the reverse
 * path through ToMatrix. Degenerate input such as a zero axis falls back to the identity. As q and
 * -q are one rotation, the blends and Angle allow for the sign.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace wc {
namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Below this cosine of the pitch the yaw and roll axes coincide and only their combination is defined.
constexpr double kGimbalCos = 1e-6;

struct Mat3 {
    double m[3][3] = {};
};

// Rotation matrix whose columns are the images of +x, +y and +z.
Mat3 ToMatrix(Quat q) {
    // These formulas hold only for a unit quaternion, so eulerAngles normalises before calling.
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    Mat3 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Quat FromMatrix(const Mat3& r) {
    const auto& m = r.m;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means |w| > 0.5, and s below
    // is 4|w|. The identity has trace 3, giving s = 4 and w = 1.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    double x = 0, y = 0, z = 0, w = 1;
    // Divide by the largest of the four candidates so the result stays accurate for every rotation.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        w = 0.25 * s;
        x = (m[2][1] - m[1][2]) / s;
        y = (m[0][2] - m[2][0]) / s;
        z = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        // Here s is 4|x|. A half turn about x has the diagonal (1, -1, -1), giving s = 4 and x =
        // 1, where the trace formula would divide by zero.
        const double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
        w = (m[2][1] - m[1][2]) / s;
        x = 0.25 * s;
        y = (m[0][1] + m[1][0]) / s;
        z = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        const double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
        w = (m[0][2] - m[2][0]) / s;
        x = (m[0][1] + m[1][0]) / s;
        y = 0.25 * s;
        z = (m[1][2] + m[2][1]) / s;
    } else {
        const double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
        w = (m[1][0] - m[0][1]) / s;
        x = (m[0][2] + m[2][0]) / s;
        y = (m[1][2] + m[2][1]) / s;
        z = 0.25 * s;
    }
    return Quat{float(x), float(y), float(z), float(w)}.normalized();
}

float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 until the full turn is added to make 270.
    double v = std::fmod(degrees, 360.0);
    if (v < 0) v += 360.0;
    float f = static_cast<float>(v);
    // A tiny negative angle wraps to 360 - ε, which rounds to 360 in float.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

struct Vec3d {
    double x = 0, y = 0, z = 0;
};
Vec3d Normalize(Vec3 v) {
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (len == 0) return {};
    return {v.x / len, v.y / len, v.z / len};
}
Vec3d Cross(Vec3d a, Vec3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3d v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
    const double hx = pitchX * kDegToRad * 0.5, hy = yawY * kDegToRad * 0.5, hz = rollZ * kDegToRad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product yaw * pitch * roll.
    return {float(cy * sx * cz + sy * cx * sz), float(sy * cx * cz - cy * sx * sz),
            float(cy * cx * sz - sy * sx * cz), float(cy * cx * cz + sy * sx * sz)};
}

Vec3 Quat::eulerAngles() const {
    const Mat3 r = ToMatrix(normalized());
    const auto& m = r.m;
    // M = Ry(yaw) Rx(pitch) Rz(roll): m12 = -sin(pitch), (m02, m22) = cos(pitch) (sin, cos)(yaw),
    // (m10, m11) = cos(pitch) (sin, cos)(roll).
    const double cosPitch = std::sqrt(m[0][2] * m[0][2] + m[2][2] * m[2][2]);
    // cosPitch is never negative, so pitch lies in -90..90 before wrapping and a steeper one reads
    // back as an equivalent triple: Euler(100, 0, 0) gives (80, 180, 180).
    const double pitch = std::atan2(-m[1][2], cosPitch);
    double yaw = 0, roll = 0;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(m[0][2], m[2][2]);
        roll = std::atan2(m[1][0], m[1][1]);
    } else {
        // With roll taken as 0 the first column is (cos yaw, 0, -sin yaw), which still holds the
        // yaw when m02 and m22 vanish.
        yaw = std::atan2(-m[2][0], m[0][0]);
    }
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3d a = Normalize(axis);
    if (a.x == 0 && a.y == 0 && a.z == 0) return identity();
    const double h = degrees * kDegToRad * 0.5;
    const double s = std::sin(h);
    return {float(a.x * s), float(a.y * s), float(a.z * s), float(std::cos(h))};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3d f = Normalize(forward);
    if (Length(f) == 0) return identity();
    // up × forward is the right axis, as (0, 1, 0) × (0, 0, 1) = (1, 0, 0). Its length is the sine
    // of the angle between them, so a parallel or zero up leaves nothing to divide by.
    Vec3d r = Cross(Normalize(up), f);
    const double rl = Length(r);
    if (rl < 1e-6) return FromToRotation(Vec3::forward(), forward);
    r = {r.x / rl, r.y / rl, r.z / rl};
    // Deriving up again keeps the matrix orthonormal when the given up is not square to forward.
    const Vec3d u = Cross(f, r);
    Mat3 m;
    m.m[0][0] = r.x; m.m[1][0] = r.y; m.m[2][0] = r.z;
    m.m[0][1] = u.x; m.m[1][1] = u.y; m.m[2][1] = u.z;
    m.m[0][2] = f.x; m.m[1][2] = f.y; m.m[2][2] = f.z;
    return FromMatrix(m);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3d a = Normalize(from), b = Normalize(to);
    if (Length(a) == 0 || Length(b) == 0) return identity();
    const double d = a.x * b.x + a.y * b.y + a.z * b.z;
    if (d >= 1.0 - 1e-12) return identity();
    if (d <= -1.0 + 1e-12) {
        // Opposite directions: half a turn about any axis across from; prefer one across +x.
        Vec3d axis = Cross(Vec3d{1, 0, 0}, a);
        if (Length(axis) < 1e-6) axis = Cross(Vec3d{0, 1, 0}, a);
        const double l = Length(axis);
        return {float(axis.x / l), float(axis.y / l), float(axis.z / l), 0.0f};
    }
    // (a × b, 1 + a·b) is the half-angle quaternion scaled by 2cos(θ/2), so normalising is enough.
    // At 90 degrees a vector part of length 1 and w = 1 both become 0.7071.
    const Vec3d c = Cross(a, b);
    return Quat{float(c.x), float(c.y), float(c.z), float(1.0 + d)}.normalized();
}

Quat Quat::Inverse(Quat q) {
    const float n = Dot(q, q);
    // Dividing the conjugate by the squared length inverts non-unit quaternions too; zero has no
    // inverse.
    if (n == 0) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    a = a.normalized();
    b = b.normalized();
    double d = Dot(a, b);
    double sign = 1;
    // Negating b's weight leaves its rotation unchanged but makes the blend take the shorter way.
    if (d < 0) {
        d = -d;
        sign = -1;
    }
    double wa = 1 - t, wb = t;
    // Nearly equal rotations: the sine below vanishes, and a normalised lerp is exact enough.
    if (d < 0.9999) {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return Quat{float(wa * a.x + wb * b.x), float(wa * a.y + wb * b.y), float(wa * a.z + wb * b.z),
                float(wa * a.w + wb * b.w)}
        .normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The sign picks the shorter way, as in SlerpUnclamped, but the turn is not at constant speed:
    // t = 0.25 across 90 degrees gives about 21.6, not 22.5.
    const float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
    const float u = 1 - t;
    return Quat{u * a.x + s * t * b.x, u * a.y + s * t * b.y, u * a.z + s * t * b.z, u * a.w + s * t * b.w}
        .normalized();
}

float Quat::Angle(Quat a, Quat b) {
    const Quat rel = Inverse(a.normalized()) * b.normalized();
    const double v = std::sqrt(double(rel.x) * rel.x + double(rel.y) * rel.y + double(rel.z) * rel.z);
    // The absolute w folds q and -q together, keeping the result within 0..180.
    return float(2.0 * std::atan2(v, std::fabs(double(rel.w))) * kRadToDeg);
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Returning early also keeps a zero angle out of the division below.
    if (angle == 0 || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quat Quat::normalized() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12 || !std::isfinite(n)) return identity();
    return {float(x / n), float(y / n), float(z / n), float(w / n)};
}

}  // namespace wc
