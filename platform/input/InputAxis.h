#pragma once
// A named axis ("Horizontal", "Vertical") made of two keys per side and a gamepad stick axis. The
// smoothed value moves toward the keys at `sensitivity` per second and falls back at `gravity`; with
// `snap`, pressing the opposite side first drops the value to zero, so a reversal is immediate.
#include <array>
#include <string>

#include "platform/input/KeyCode.h"

namespace wc {

struct InputAxis {
    std::string name;
    std::array<KeyCode, 2> negative{KeyCode::None, KeyCode::None};
    std::array<KeyCode, 2> positive{KeyCode::None, KeyCode::None};
    float sensitivity = 3;
    float gravity = 3;
    bool snap = true;
    // 0 = gamepad left stick x, 1 = left stick y; stick values under the dead zone count as zero.
    int stickAxis = 0;
    float stickDeadZone = 0.19f;
};

// One step of the keyboard smoothing; `raw` is -1, 0 or 1.
float StepAxis(float value, float raw, const InputAxis& axis, float dt);

} // namespace wc
