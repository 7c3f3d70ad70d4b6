#pragma once
// The camera's arithmetic that needs no scene: the view cycle, the field of view per view, the touch
// orbit's drag and the pinch zoom. BikeCamera calls these with what it reads from the touches.
#include <algorithm>
#include <cmath>

#include "platform/math/Vec2.h"

namespace wc {

// The view button cycles touch orbit (1) -> first person (2) -> travel-aligned orbit (3) -> 1; a mode
// outside the cycle comes back in at 1.
inline int NextCameraMode(int cameraMode) { return cameraMode % 3 + 1; }

// Degrees the field of view eases toward. First person is wide so the speed reads; a car view
// (adjustDistance set) uses 80 whatever the view.
inline float CameraFieldOfViewTarget(int cameraMode, float adjustDistance) {
    constexpr float kOrbitFov = 60, kAdjustedFov = 80, kFirstPersonFov = 100, kOtherFov = 55;
    if (cameraMode == 1 || cameraMode == 3) return kOrbitFov;
    if (cameraMode == 2) return adjustDistance != 0 ? kAdjustedFov : kFirstPersonFov;
    return adjustDistance != 0 ? kAdjustedFov : kOtherFov;
}

// One drag sample of the orbit accumulator (x = pitch term, y = yaw term): dragging up lowers the pitch
// term within the designer limits, dragging right turns the yaw term without bound.
inline Vec2 DragTouchRotation(Vec2 rotation, Vec2 dragPixels, Vec2 pitchLimit) {
    constexpr float kDegreesPerPixel = 0.1f;
    return {std::clamp(rotation.x - kDegreesPerPixel * dragPixels.y, pitchLimit.x, pitchLimit.y),
            rotation.y + kDegreesPerPixel * dragPixels.x};
}

inline constexpr float kMinZoomDistance = 3;
inline constexpr float kMaxZoomDistance = 9;

// The follow distance after a two-finger sample: fingers closing push the camera out, spreading pulls
// it in; a change of 0.2 px or less is finger jitter and ignored.
inline float PinchZoomDistance(float distance, float previousSpan, float currentSpan) {
    constexpr float kJitterPixels = 0.2f, kMetresPerPixel = 0.01f;
    const float change = previousSpan - currentSpan;
    if (std::fabs(change) <= kJitterPixels) return distance;
    return std::clamp(distance + change * kMetresPerPixel, kMinZoomDistance, kMaxZoomDistance);
}

} // namespace wc
