/*
 * Turns a script's hand actions into game input by two routes: presses and the joystick act
 * directly on an object's components, while keys and touches are injected into Input. A target or
 * touch phase that cannot be used throws std::invalid_argument, which ScriptPlayer rethrows with
 * the step's description in front.
 */
#include "app/ScriptInput.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"

namespace wc {
namespace {
// Scripted presses use a finger id of their own so they never collide with a real or scripted touch.
constexpr int kScriptPointerId = -100;
} // namespace

void PressObject(GameObject& object, bool down) {
    PointerEventData e;
    e.pointerId = kScriptPointerId;
    int handlers = 0;
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        if (down) {
            if (auto* h = dynamic_cast<IPointerDownHandler*>(c.get())) {
                h->OnPointerDown(e);
                ++handlers;
            }
        } else if (auto* h = dynamic_cast<IPointerUpHandler*>(c.get())) {
            h->OnPointerUp(e);
            ++handlers;
        }
    }
    // Only live handlers for the asked direction count: an object with a down handler but no up
    // handler takes the press and throws on the release.
    if (handlers == 0) throw std::invalid_argument(object.path() + " is not a button (nothing on it takes a press)");
}

void MoveJoystick(GameObject& object, float x, float y) {
    auto* stick = object.GetComponent<Joystick>();
    if (!stick) throw std::invalid_argument(object.path() + " is not a joystick");
    // Only exactly zero on both axes lets go; (0.01, 0) still holds the stick.
    if (x == 0 && y == 0) stick->Release();
    else stick->Hold(Vec2{x, y});
}

void InjectKeyByName(std::string_view key, bool down) { Input::InjectKey(FromName(key), down); }

void InjectTouchByPhase(int id, std::string_view phase, float x, float y) {
    static const std::pair<std::string_view, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},         {"moved", TouchPhase::Moved},   {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},         {"cancelled", TouchPhase::Canceled}, {"canceled", TouchPhase::Canceled}};
    // The match is exact and case-sensitive, and either spelling of cancelled gives the same
    // phase.
    for (const auto& [name, value] : phases)
        if (name == phase) return Input::InjectTouch(id, value, Vec2{x, y});
    throw std::invalid_argument("unknown touch phase \"" + std::string(phase) +
                                "\" (began, moved, stationary, ended, cancelled)");
}

} // namespace wc
