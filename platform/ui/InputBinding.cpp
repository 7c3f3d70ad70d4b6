/*
 * Turns a stored key name and gamepad button name into numeric codes when either is asked for, and
 * again once a name has changed. Both getters share one cached parse.
 */
#include "platform/ui/InputBinding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

namespace wc {

void InputBinding::Reflect(Reflector& r) {
    r.Field("key", key);
    r.Field("gamepadButton", gamepadButton);
}

void InputBinding::Parse() {
    if (parsed_ && parsedKey_ == key && parsedPad_ == gamepadButton) return;
    // The names are recorded before the lookups, so one that throws is logged here and not again
    // on every later call.
    parsed_ = true;
    parsedKey_ = key;
    parsedPad_ = gamepadButton;
    // Both codes start from -1, so an empty or failing name leaves its own slot unbound without
    // affecting the other.
    key_ = pad_ = -1;
    try {
        if (!key.empty()) key_ = static_cast<int>(FromName(key));
    } catch (const std::exception& e) {
        Log::Error(gameObject().path() + ": InputBinding: " + e.what());
    }
    try {
        if (!gamepadButton.empty()) pad_ = static_cast<int>(GamepadButtonFromName(gamepadButton));
    } catch (const std::exception& e) {
        Log::Error(gameObject().path() + ": InputBinding: " + e.what());
    }
}

int InputBinding::keyCode() {
    Parse();
    return key_;
}

int InputBinding::gamepadCode() {
    Parse();
    return pad_;
}

WC_REGISTER_COMPONENT(InputBinding)

} // namespace wc
