/*
 * Computes the next axis value and stores nothing, so the caller must pass the result back in.
 */
#include "platform/input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace wc {

float StepAxis(float value, float raw, const InputAxis& axis, float dt) {
    if (raw != 0) {
        if (axis.snap && value * raw < 0) value = 0;
        return std::clamp(value + raw * axis.sensitivity * dt, -1.0f, 1.0f);
    }
    // Stops at zero, so a long dt cannot overshoot.
    const float fallen = std::max(0.0f, std::fabs(value) - axis.gravity * dt);
    return value >= 0 ? fallen : -fallen;
}

} // namespace wc
