/*
 * Converts gamepad buttons to and from their names through one table indexed by the enum value.
 */
#include "platform/input/Gamepad.h"

#include <array>
#include <stdexcept>
#include <string>

namespace wc {
namespace {
// Must follow the order of GamepadButton. A missing entry would still compile and leave an empty
// name at the end.
constexpr std::array<std::string_view, static_cast<int>(GamepadButton::Count)> kNames = {
    "A", "B", "X", "Y", "Back", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger", "RightTrigger",
};
} // namespace

// The match is exact, including upper and lower case.
GamepadButton GamepadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GamepadButton>(i);
    throw std::invalid_argument("unknown gamepad button \"" + std::string(name) +
                                "\" (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, DPadUp, ...)");
}

std::string_view GamepadButtonName(GamepadButton button) {
    const auto i = static_cast<std::size_t>(button);
    // Count or a value outside the enum gives an empty name instead of reading past the table.
    return i < kNames.size() ? kNames[i] : "";
}

} // namespace wc
