/*
 * Keeps one stick deflection, fed by a finger, a script, a hold key or button, or a gamepad stick,
 * and draws the base and knob from it. Each source passes through Shape, so readers see the same
 * limits whatever drives it. Update leaves the value alone while a finger or script holds the
 * stick, then prefers the hold key to the gamepad.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiPainter.h"

namespace wc {

Vec2 Joystick::Shape(Vec2 raw, float deadZone, AxisOptions options) {
    // NaN would fail both length comparisons below and be returned as it is.
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return Vec2::zero();
    // The unused axis goes before the length is taken, so sideways movement neither beats the dead
    // zone nor shortens the result: (0.6, 0.8) gives 0.6 when horizontal. With both axes, (3, 4)
    // has length 5 and becomes (0.6, 0.8).
    if (options == AxisOptions::Horizontal) raw.y = 0;
    if (options == AxisOptions::Vertical) raw.x = 0;
    const float m = raw.magnitude();
    if (m <= deadZone) return Vec2::zero();
    return m > 1 ? raw / m : raw;
}

void Joystick::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("handleRange", handleRange);
    r.Field("deadZone", deadZone);
    r.Field("axisOptions", axisOptions);
    r.Field("gamepadStick", gamepadStick);
    r.Field("handleColor", handleColor);
    r.Field("holdKey", holdKey);
    r.Field("holdGamepadButton", holdGamepadButton);
    r.Field("holdValue", holdValue);
}

bool Joystick::HoldHeld() {
    // Names were checked when the overlay was loaded; a bad one set later just holds nothing.
    try {
        if (!holdKey.empty() && Input::GetKey(FromName(holdKey))) return true;
        if (!holdGamepadButton.empty() && Input::GetGamepadButton(GamepadButtonFromName(holdGamepadButton))) return true;
    } catch (const std::invalid_argument&) {
    }
    return false;
}

void Joystick::Update() {
    if (pointer_ || scripted_) return;
    if (HoldHeld()) {
        input_ = Shape(holdValue, deadZone, axisOptions);
        heldByKey_ = true;
        return;
    }
    // Letting go of the key must zero the stick here, because without a gamepad the next line
    // returns and holdValue would stay in force.
    if (heldByKey_) {
        input_ = Vec2::zero();
        heldByKey_ = false;
    }
    if (gamepadStick < 0 || !Input::gamepadConnected()) return;
    const Vec2 stick = gamepadStick == 0 ? Input::gamepadLeftStick() : Input::gamepadRightStick();
    input_ = Shape(stick, deadZone, axisOptions);
}

// A hidden stick must not keep steering with the value it had when it was hidden.
void Joystick::OnDisable() {
    pointer_ = scripted_ = heldByKey_ = false;
    input_ = Vec2::zero();
}

void Joystick::FromPointer(Vec2 position) {
    UIRect* r = rect();
    if (!r) return;
    const ScreenRect s = r->screenRect();
    // A 200 by 160 rectangle with handleRange 0.5 gives 40 pixels for full deflection, so a touch
    // 20 pixels right of the centre reads 0.5.
    const float radius = std::min(s.width(), s.height()) * 0.5f * std::max(0.01f, handleRange);
    input_ = Shape((position - s.center()) / std::max(1.0f, radius), deadZone, axisOptions);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    pointer_ = true;
    FromPointer(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (pointer_) FromPointer(e.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    pointer_ = false;
    if (!scripted_) input_ = Vec2::zero();
}

void Joystick::Hold(Vec2 value) {
    input_ = Shape(value, deadZone, axisOptions);
    // Holding exactly zero hands the stick back to the other inputs, while a small non-zero value
    // inside the dead zone still counts as held.
    scripted_ = !(value == Vec2::zero());
}

void Joystick::Release() {
    scripted_ = false;
    if (!pointer_) input_ = Vec2::zero();
}

void Joystick::Paint(UiPainter& p, const ScreenRect& rect, float scale) {
    const Rgba base = drawColor();
    const Vec2 c = rect.center();
    const float radius = std::min(rect.width(), rect.height()) * 0.5f;
    p.FillCircle(c, radius, base);
    p.StrokeCircle(c, radius - 1.5f * scale, Rgba{1, 1, 1, 0.55f * base.a}, 3 * scale);
    const float knob = radius * 0.42f;
    const Vec2 at = c + input_ * (radius * std::max(0.0f, handleRange) - knob * 0.5f);
    p.FillCircle(at, knob, Rgba{handleColor.r, handleColor.g, handleColor.b, handleColor.a * base.a});
}

WC_REGISTER_COMPONENT(Joystick)

} // namespace wc
