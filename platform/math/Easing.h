#pragma once
// Interpolation and smoothing used by every behaviour. Smoothing is written as
// lerp(current, target, clamp01(rate * dt)) with dt the frame or physics step time.
#include <cmath>
#include <limits>

#include "platform/math/Vec3.h"

namespace wc {

inline float clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Where v lies between a and b, clamped to 0..1; a == b gives 0.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// t wrapped into [0, length).
inline float repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    return r < 0 ? 0 : (r >= length ? 0 : r);
}
// Shortest signed turn from a to b in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) {
    const float d = repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

inline float smoothTowards(float current, float target, float rate, float dt) {
    return lerp(current, target, clamp01(rate * dt));
}
inline Vec3 smoothTowards(Vec3 current, Vec3 target, float rate, float dt) {
    return Vec3::Lerp(current, target, clamp01(rate * dt));
}

// Critically damped spring toward target with velocity state `velocity`, reaching it in about smoothTime
// without overshoot; the closed form is a cubic fit of exp(-ω dt) so large steps stay stable. A step that
// would pass the target lands on it and stops the spring.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = current - target;
    change = change < -maxChange ? -maxChange : (change > maxChange ? maxChange : change);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

// The same spring on an angle in degrees, taking the shorter way round.
inline float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                             float maxSpeed = std::numeric_limits<float>::infinity()) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt, maxSpeed);
}

inline Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                       float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const Vec3 goal = target;
    const Vec3 change = Vec3::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vec3 result = target + (change + temp) * e;
    if (Vec3::Dot(goal - current, result - goal) > 0.0f) {
        result = goal;
        velocity = Vec3::zero();
    }
    return result;
}

}  // namespace wc
