#pragma once
// The browser's gamepad, read once a frame: the page's gamepad list is a snapshot, not a stream of
// events, so each frame's buttons and sticks are compared with the last and only the changes go to the
// input, as the desktop's pad events do. Only pads the browser lays out in its standard mapping are used
// (their buttons and axes have fixed places); the first one connected plays.
#include <array>

#include "platform/input/Gamepad.h"
#include "platform/input/GamepadTrigger.h"

namespace wc {

class WebGamepad {
public:
    void Poll();

private:
    void Disconnect();

    bool connected_ = false;
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> held_{};
    GamepadTrigger leftTrigger_{GamepadButton::LeftTrigger}, rightTrigger_{GamepadButton::RightTrigger};
};

} // namespace wc
