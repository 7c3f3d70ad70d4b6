#pragma once
// Digital inputs (keys, on-screen buttons) turned into smooth axes, frame-rate independent: a held
// input pushes the axis at `sensitivity` per second, a released one lets it fall back at `gravity`.
#include <algorithm>
#include <cmath>

namespace wc {

// The keyboard path of the bike: `raw` is -1, 0 or 1; dt is the real frame time.
inline float SmoothKeyAxis(float axis, float raw, float sensitivity, float gravity, bool isRaw, float dt) {
    if (isRaw) return raw;
    if (raw != 0) return std::clamp(axis + raw * sensitivity * dt, -1.0f, 1.0f);
    const float sign = axis >= 0 ? 1.0f : -1.0f;  // sign(0) is +1: the axis never overshoots zero
    return sign * std::clamp(std::fabs(axis) - gravity * dt, 0.0f, 1.0f);
}

// The touch hub's integrator: the instruction is doubled, and it runs in the physics step but scales by
// the real frame time, so two steps in one frame move the axis twice as far.
inline float IntegrateButtonAxis(float axis, float instruction, float sensitivity, float gravity, bool isRaw, float dt) {
    const float i = 2 * instruction;
    if (isRaw) return i;
    if (i != 0) return std::clamp(axis + i * sensitivity * dt, -1.0f, 1.0f);
    const float m = std::clamp(std::fabs(axis) - dt * gravity, 0.0f, 1.0f);
    return axis >= 0 ? m : -m;
}

} // namespace wc
