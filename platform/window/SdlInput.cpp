/*
 * Translates SDL events into calls on the static Input class. Feed picks a branch by event type,
 * turns positions into drawn pixels with y upwards, and maps keys and pad buttons through FromSdl
 * and PadButton. Between events the object keeps the finger numbers, the one open gamepad and two
 * triggers, while stick positions are read back from Input. Losing window focus releases the input
 * and forgets the fingers but leaves the gamepad open.
 */
#include "platform/window/SdlInput.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace wc {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must number each of these runs
// without gaps, as SDL does: SDLK_c lies two past SDLK_a and gives KeyCode::A + 2. An unlisted key
// gives None, which Feed still passes on.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

// For an unlisted button it returns false and leaves out untouched, and Feed then injects nothing.
bool PadButton(Uint8 b, GamepadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
    }
}

} // namespace

// Closing a pad calls into SDL, so this object must be destroyed before SDL shuts down.
SdlInput::~SdlInput() { CloseGamepad(); }

void SdlInput::CloseGamepad() {
    if (pad_) SDL_GameControllerClose(pad_);
    // Cleared so that a second call skips the close and a later device-added event can open a pad
    // again.
    pad_ = nullptr;
    leftTrigger_.Forget();
    rightTrigger_.Forget();
    Input::SetGamepadConnected(false);
}

// Returns the game's number for an SDL finger, or -1 when it has none and create is false. Feed
// creates numbers only on finger-down, so a stray motion or lift does not start a touch.
int SdlInput::FingerId(long long sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Real fingers take the lowest free number from 1; 0 is the mouse.
    int id = 1;
    // Tries each number against those held and breaks before ++id once one is free: with 1 and 3
    // held, 1 is taken and 2 is returned.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

void SdlInput::Feed(const SDL_Event& e, float px, float py, int width, int height, bool uiMouse, bool uiKeys) {
    // Mouse positions come in window points with y down: at a scale of 2 and a drawn height of
    // 720, (100, 50) becomes (200, 620).
    auto pixel = [&](float x, float y) { return Vec2{x * px, height - y * py}; };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL repeats key-down while a key is held; dropping the repeats leaves one press per
        // hold.
        if (uiKeys || e.key.repeat) return;
        Input::InjectKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        return;
    case SDL_TEXTINPUT:
        if (!uiKeys) Input::InjectText(e.text.text);
        return;
    case SDL_MOUSEMOTION:
        // SDL can also report a touch as mouse events under this id. The finger events already
        // cover it, so passing these on would count the touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        Input::InjectMouseMove(pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Only presses are held back for the inspector. Releases go through, so a button pressed
        // in the game and let go over the inspector does not stay down.
        if (down && uiMouse) return;
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b >= 0) Input::InjectMouseButton(b, down, pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return;
    }
    case SDL_MOUSEWHEEL: Input::InjectScroll(static_cast<float>(e.wheel.y)); return;
    case SDL_FINGERDOWN: {
        const int id = FingerId(static_cast<long long>(e.tfinger.fingerId), true);
        // Finger positions are fractions of the window, so they scale by the drawn size and not by
        // px and py: (0.25, 0.25) on 1280 by 720 becomes (320, 540).
        if (!Input::IsFingerDown(id)) Input::InjectTouch(id, TouchPhase::Began, Vec2{e.tfinger.x * width, (1 - e.tfinger.y) * height});
        return;
    }
    case SDL_FINGERMOTION: {
        const int id = FingerId(static_cast<long long>(e.tfinger.fingerId), false);
        if (id >= 0 && Input::IsFingerDown(id)) Input::InjectTouch(id, TouchPhase::Moved, Vec2{e.tfinger.x * width, (1 - e.tfinger.y) * height});
        return;
    }
    case SDL_FINGERUP: {
        const int id = FingerId(static_cast<long long>(e.tfinger.fingerId), false);
        if (id >= 0 && Input::IsFingerDown(id)) Input::InjectTouch(id, TouchPhase::Ended, Vec2{e.tfinger.x * width, (1 - e.tfinger.y) * height});
        // Freed after the Ended touch has used the number; the next new finger may take it again.
        fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) {
            pad_ = SDL_GameControllerOpen(e.cdevice.which);
            Input::SetGamepadConnected(pad_ != nullptr);
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal SDL gives an instance id, whereas the added event gives a device index, so
        // the open pad's own instance id is looked up. Other pads leaving change nothing.
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) CloseGamepad();
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b{};
        if (PadButton(e.cbutton.button, b)) Input::InjectGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const float v = e.caxis.value / 32767.0f;
        // An event carries a single axis, so the stick's other coordinate is taken from Input's
        // current value; otherwise moving x would reset y.
        Vec2 left = Input::gamepadLeftStick(), right = Input::gamepadRightStick();
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: left.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: left.y = -v; break;  // SDL's y grows downwards
        case SDL_CONTROLLER_AXIS_RIGHTX: right.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: right.y = -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: leftTrigger_.Feed(v); return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: rightTrigger_.Feed(v); return;
        default: return;
        }
        Input::InjectGamepadStick(0, left);
        Input::InjectGamepadStick(1, right);
        return;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Input::ReleaseAll();
            // After this, a finger still on the screen has no number, so its motion and lift are
            // ignored until it touches down anew.
            fingers_.clear();
        }
        return;
    default: return;
    }
}

} // namespace wc
