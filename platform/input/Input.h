#pragma once
// The input of one frame: touches with their phases, the mouse (which also acts as finger 0), keys,
// the named axes and a gamepad. The window and the script player feed it; the game reads it.
//
// Frame order: the feeders inject at any time; what they inject is visible at once and stays visible
// for the rest of the frame. EndFrame (after the frame ran) turns Began and Moved touches into
// Stationary ones, drops Ended and Canceled ones and clears the key edges. A press and a release that
// arrive in the same frame are split over two frames, so a quick tap is never lost.
//
// Positions are pixels of the drawn frame, origin at the bottom-left, y up.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/InputAxis.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vec2.h"

namespace wc {

class Input {
public:
    // The finger the left mouse button acts as.
    static constexpr int kMouseFingerId = 0;

    static void BeginFrame();
    static void EndFrame();
    // Everything released and forgotten (between tests, when the window loses focus).
    static void Reset();

    static int touchCount();
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool IsFingerDown(int fingerId);

    static Vec2 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed this frame (UTF-8), for input fields.
    static const std::string& inputString();

    // "Horizontal" (A/D, arrows, left stick x) and "Vertical" (S/W, arrows, left stick y). Unknown
    // names throw std::invalid_argument.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Replaces or adds an axis.
    static void SetAxis(const InputAxis& axis);

    static bool gamepadConnected();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    // Sticks in -1..1 each, y up.
    static Vec2 gamepadLeftStick();
    static Vec2 gamepadRightStick();

    // Feeding. InjectTouch with Began puts a finger down, Moved moves it, Stationary changes nothing,
    // Ended and Canceled lift it. A finger that is not down cannot move or lift: std::invalid_argument.
    static void InjectTouch(int id, TouchPhase phase, Vec2 pixels);
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseMove(Vec2 pixels);
    // The left button also puts finger 0 down and lifts it.
    static void InjectMouseButton(int button, bool down, Vec2 pixels);
    static void InjectScroll(float delta);
    static void InjectText(std::string_view utf8);
    static void InjectGamepadButton(GamepadButton button, bool down);
    static void InjectGamepadStick(int stick, Vec2 value);
    static void SetGamepadConnected(bool connected);
    // The window lost focus: every finger reports Canceled for one frame and every key and button is
    // released, so nothing stays held while the player is elsewhere.
    static void ReleaseAll();
};

} // namespace wc
