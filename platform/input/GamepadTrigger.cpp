/*
 * Turns trigger travel into button events with two thresholds: at 0.4 the button keeps whichever
 * state it had.
 */
#include "platform/input/GamepadTrigger.h"

#include "platform/input/Input.h"

namespace wc {
namespace {
constexpr float kPress = 0.5f;
constexpr float kRelease = 0.35f;
} // namespace

void GamepadTrigger::Feed(float travel) {
    if (!down_ && travel > kPress) Input::InjectGamepadButton(button_, down_ = true);
    else if (down_ && travel < kRelease) Input::InjectGamepadButton(button_, down_ = false);
}

} // namespace wc
