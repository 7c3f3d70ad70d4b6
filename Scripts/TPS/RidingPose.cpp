/*
 * Pure functions of their arguments, with no state kept between calls; ThirdPersonController feeds
 * them stick and bike values and does the smoothing over time itself.
 */
#include "Scripts/TPS/RidingPose.h"

#include <cmath>

#include "platform/math/Easing.h"

namespace wc {

namespace {
constexpr float kSprintDeflection = 0.7f;
constexpr float kPullStick = -0.3f;     // the stick held this far down holds the wheelie
constexpr float kPushStick = 0.3f;      // past this up the rider leans into the bars
constexpr float kLiftPull = 0.7f;
constexpr float kCoastPull = 0.8f;
constexpr float kCoastMinSpeed = 10;
constexpr float kMinPullAngle = 15;
constexpr float kMaxPullAngle = 90;
} // namespace

bool IsSprintDeflection(float horizontal, float vertical) {
    return vertical > kSprintDeflection || vertical < -kSprintDeflection || horizontal > kSprintDeflection ||
           horizontal < -kSprintDeflection;
}

float BikePullTarget(const BikePullInputs& in) {
    const float v = in.stickVertical;
    const float w = in.wheelieAngle;
    if (v <= kPullStick) {
        if (in.puxando && in.rawAcceleration > 0) return kLiftPull;
        if (w >= kMinPullAngle && w <= kMaxPullAngle) {
            // Full pull at 15°, none at 90°: at 60° it is 0.7 × 30/75 = 0.28. Without throttle the
            // next line takes over, but only above speed 10.
            if (in.rawAcceleration > 0) return kLiftPull * clamp01((kMaxPullAngle - w) / 75.0f);
            if (in.speed > kCoastMinSpeed) return kCoastPull * clamp01((kMaxPullAngle - w) / 80.0f);
        }
        return 0;
    }
    // Leaning starts at 0.5 just past the threshold and reaches 1 at full stick.
    if (v > kPushStick) return 0.5f + 0.5f * clamp01((v - kPushStick) / 0.7f);
    return 0;
}

float TurnToZero(float degrees) {
    float r = std::fmod(-degrees, 360.0f);
    // fmod keeps the sign of its first argument, so the result is lifted into 0..360 first: 350
    // gives 10, and 90 gives 270, then -90.
    if (r < 0) r += 360.0f;
    return r > 180.0f ? r - 360.0f : r;
}

Vec3 StraightenedAngles(Vec3 e, float t) {
    return {e.x + t * TurnToZero(e.x), e.y, e.z + t * TurnToZero(e.z)};
}

} // namespace wc
