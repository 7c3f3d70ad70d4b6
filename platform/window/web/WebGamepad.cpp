/*
 * Polls the browser's pads once per call and passes the first usable one on to Input. Poll keeps
 * the last known buttons in `held_` and sends only the differences, while triggers and sticks are
 * handed over on each call. When no usable pad is left, Disconnect wipes that memory once, so the
 * next pad starts from nothing held.
 */
#include "platform/window/web/WebGamepad.h"

#include <cstring>

#include <emscripten/html5.h>

#include "platform/input/Input.h"

namespace wc {
namespace {

// The standard mapping's button places; its triggers (6 and 7) are analogue and go through GamepadTrigger.
struct Place { int index; GamepadButton button; };
constexpr Place kButtons[] = {
    {0, GamepadButton::A}, {1, GamepadButton::B}, {2, GamepadButton::X}, {3, GamepadButton::Y},
    {4, GamepadButton::LeftShoulder}, {5, GamepadButton::RightShoulder}, {8, GamepadButton::Back},
    {9, GamepadButton::Start}, {10, GamepadButton::LeftStick}, {11, GamepadButton::RightStick},
    {12, GamepadButton::DPadUp}, {13, GamepadButton::DPadDown}, {14, GamepadButton::DPadLeft},
    {15, GamepadButton::DPadRight},
};
constexpr int kLeftTrigger = 6, kRightTrigger = 7;

// Emscripten wants a fresh sample before any pad is queried. The minimum of 8 buttons and 4 axes
// lets Poll read both triggers and both sticks without checking again. On false, `pad` may hold a
// rejected pad's data.
bool FirstStandardPad(EmscriptenGamepadEvent& pad) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i)
        if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected &&
            std::strcmp(pad.mapping, "standard") == 0 && pad.numButtons > kRightTrigger && pad.numAxes >= 4)
            return true;
    return false;
}

} // namespace

void WebGamepad::Poll() {
    EmscriptenGamepadEvent pad{};
    if (!FirstStandardPad(pad)) {
        if (connected_) Disconnect();
        return;
    }
    if (!connected_) Input::SetGamepadConnected(connected_ = true);
    for (const Place& p : kButtons) {
        // A pad may pass with only 8 buttons, so the later places can be absent.
        if (p.index >= pad.numButtons) continue;
        bool& held = held_[static_cast<std::size_t>(p.button)];
        const bool down = pad.digitalButton[p.index] != 0;
        // The assignment inside the call records the new state as it is sent; a button held for
        // ten frames is reported once.
        if (down != held) Input::InjectGamepadButton(p.button, held = down);
    }
    leftTrigger_.Feed(static_cast<float>(pad.analogButton[kLeftTrigger]));
    rightTrigger_.Feed(static_cast<float>(pad.analogButton[kRightTrigger]));
    // The browser's y grows downwards, the game's upwards.
    Input::InjectGamepadStick(0, Vec2{static_cast<float>(pad.axis[0]), -static_cast<float>(pad.axis[1])});
    Input::InjectGamepadStick(1, Vec2{static_cast<float>(pad.axis[2]), -static_cast<float>(pad.axis[3])});
}

void WebGamepad::Disconnect() {
    connected_ = false;
    // A button still down when a pad comes back then counts as a new press.
    held_ = {};
    leftTrigger_.Forget();
    rightTrigger_.Forget();
    Input::SetGamepadConnected(false);
}

} // namespace wc
