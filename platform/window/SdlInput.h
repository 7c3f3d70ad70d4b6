#pragma once
// SDL's events turned into the game's input: keys, mouse (as finger 0), fingers, gamepad.
#include <map>

#include "platform/input/GamepadTrigger.h"

union SDL_Event;
struct _SDL_GameController;

namespace wc {

class SdlInput {
public:
    ~SdlInput();
    // `pixelsX/Y`: drawn pixels per window point; `height`: drawn height (to turn y upwards).
    // `uiWantsMouse`/`uiWantsKeys`: the debug inspector is using them.
    void Feed(const SDL_Event& e, float pixelsX, float pixelsY, int width, int height, bool uiWantsMouse, bool uiWantsKeys);
    void CloseGamepad();

private:
    int FingerId(long long sdlFinger, bool create);
    std::map<long long, int> fingers_;
    _SDL_GameController* pad_ = nullptr;
    GamepadTrigger leftTrigger_{GamepadButton::LeftTrigger}, rightTrigger_{GamepadButton::RightTrigger};
};

} // namespace wc
