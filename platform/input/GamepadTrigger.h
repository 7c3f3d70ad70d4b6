#pragma once
// A trigger's travel as a button: pressed past half its travel and let go only below a lower mark, so a
// finger resting near the middle does not make it chatter.
#include "platform/input/Gamepad.h"

namespace wc {

class GamepadTrigger {
public:
    explicit GamepadTrigger(GamepadButton button) : button_(button) {}
    // `travel` from 0 (at rest) to 1 (pulled all the way); presses or lets go of the button on a crossing.
    void Feed(float travel);
    // The pad is gone: the button was let go with it.
    void Forget() { down_ = false; }

private:
    GamepadButton button_;
    bool down_ = false;
};

} // namespace wc
