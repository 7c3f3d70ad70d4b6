#pragma once
// Gamepad buttons by the names the overlay data binds them with ("A", "RightTrigger", ...).
#include <string_view>

namespace wc {

enum class GamepadButton {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger, RightTrigger,
    Count
};

// Unknown names throw std::invalid_argument.
GamepadButton GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);

} // namespace wc
