#pragma once
// Lets a key or a gamepad button hold an on-screen widget as a finger would: pressing W holds the
// throttle button, so the keyboard and a gamepad play through the same buttons as the touch screen.
#include <string>

#include "platform/core/Behaviour.h"

namespace wc {

class InputBinding final : public Behaviour {
    WC_COMPONENT(InputBinding)
public:
    // Key name ("W", "Space", "LeftShift") and gamepad button name ("A", "RightTrigger"); empty: none.
    std::string key;
    std::string gamepadButton;

    void Reflect(Reflector& r) override;

    // -1 when unbound or misnamed (a misnamed one is reported once per name).
    int keyCode();
    int gamepadCode();

private:
    void Parse();
    std::string parsedKey_, parsedPad_;
    bool parsed_ = false;
    int key_ = -1;
    int pad_ = -1;
};

} // namespace wc
