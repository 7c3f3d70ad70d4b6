#pragma once
// What a script does with its hands: press the on-screen buttons, move the joystick, type, touch.
#include <string_view>

namespace wc {

class GameObject;

// Sends pointer down (or up) to every pointer handler on the object, as a finger on it would.
void PressObject(GameObject& object, bool down);
// Holds the joystick on the object at (x, y), each in -1..1; (0, 0) lets it go.
void MoveJoystick(GameObject& object, float x, float y);
void InjectKeyByName(std::string_view key, bool down);
// phase: "began", "moved", "stationary", "ended" or "cancelled"; x, y in window pixels.
void InjectTouchByPhase(int id, std::string_view phase, float x, float y);

} // namespace wc
