#pragma once
// The on-screen stick: a thumb held on it pushes the knob, and Horizontal()/Vertical() read -1..1 each
// (the pair never longer than 1). Inside the dead zone it reads 0; on release it snaps back to 0. A
// gamepad stick drives it while no finger does. Its colour is the base; the knob has its own.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace wc {

enum class AxisOptions : int { Both, Horizontal, Vertical };

class Joystick final : public Graphic, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    WC_COMPONENT(Joystick)
public:
    // How far the knob travels, as a part of the base's radius.
    float handleRange = 1;
    // Deflections shorter than this (0..1) read as 0.
    float deadZone = 0.1f;
    AxisOptions axisOptions = AxisOptions::Both;
    // -1: none; 0: the gamepad's left stick; 1: its right stick.
    int gamepadStick = -1;
    Rgba handleColor{1, 1, 1, 0.9f};
    // A key and a gamepad button that hold the stick at `holdValue` while no thumb does: on a desktop,
    // pulling the stick down for a wheelie is a key ("LeftShift"). Empty: none.
    std::string holdKey;
    std::string holdGamepadButton;
    Vec2 holdValue;

    void Reflect(Reflector& r) override;
    void Update() override;
    void OnDisable() override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    // Holds the stick at `value` (each -1..1) as a thumb would, until Release (scripts, tests).
    void Hold(Vec2 value);
    void Release();
    bool isHeld() const { return pointer_ || scripted_; }
    // Held at holdValue by its key or button rather than by a thumb.
    bool heldByKey() const { return heldByKey_; }

    // A raw deflection (1 = the rim) shaped as the stick reports it: limited to length 1, zero inside
    // the dead zone, one axis dropped when the options say so.
    static Vec2 Shape(Vec2 raw, float deadZone, AxisOptions options);

private:
    void FromPointer(Vec2 position);
    bool HoldHeld();
    Vec2 input_;
    bool pointer_ = false;
    bool scripted_ = false;
    bool heldByKey_ = false;
};

} // namespace wc
