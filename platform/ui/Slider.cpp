/*
 * Turns a horizontal pointer position into a value within a range, announces changes and draws the
 * result. Presses and drags share FromPointer, which hands SetValue a point between the two ends,
 * and Paint reads the value back through normalizedValue. Both directions go through Constrain, so
 * a `value` loaded from data or written directly is still drawn within the track.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiPainter.h"

namespace wc {

void Slider::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("value", value);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("interactable", interactable);
    r.Field("trackColor", trackColor);
    r.Field("handleColor", handleColor);
    r.Field("onValueChanged", onValueChangedCalls);
    r.Op("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
    // The ends are sorted because std::clamp needs lo <= hi, so a range written backwards still
    // works. NaN and infinities become the lower end.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero on an empty range. A backwards range reads from its own start: with
    // minValue 10, maxValue 0 and value 7.5 the result is -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((Constrain(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) { value = Constrain(v); }

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    // Compared after constraining, so a drag from 4.2 to 4.4 with wholeNumbers stays at 4 and
    // announces nothing.
    if (next == value) return;
    // Stored before anyone is told, so a listener that reads `value` sees the new one.
    value = next;
    onValueChanged.Invoke(value);
    const Json j = value;
    const std::string where = gameObject().path() + " onValueChanged";
    InvokeUiActions(actions_.Get(onValueChangedCalls, where), gameObject().scene(), where, &j);
}

void Slider::FromPointer(Vec2 position) {
    if (!interactable) return;
    UIRect* r = rect();
    if (!r) return;
    const ScreenRect s = r->screenRect();
    const float t = s.width() > 0 ? std::clamp((position.x - s.min.x) / s.width(), 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) { FromPointer(e.position); }
void Slider::OnDrag(const PointerEventData& e) { FromPointer(e.position); }

void Slider::Paint(UiPainter& p, const ScreenRect& rect, float) {
    const float alpha = drawColor().a;
    const float trackH = std::max(4.0f, rect.height() * 0.3f);
    const float cy = rect.center().y;
    const float knob = rect.height() * 0.45f;
    // The track is inset by the knob's radius at both ends, which keeps the handle inside the
    // rectangle at 0 and at 1.
    const ScreenRect track{{rect.min.x + knob, cy - trackH / 2}, {rect.max.x - knob, cy + trackH / 2}};
    p.FillRect(track, Rgba{trackColor.r, trackColor.g, trackColor.b, trackColor.a * alpha}, trackH / 2);
    const float x = track.min.x + track.width() * normalizedValue();
    p.FillRect(ScreenRect{track.min, {x, track.max.y}}, drawColor(), trackH / 2);
    p.FillCircle({x, cy}, knob, Rgba{handleColor.r, handleColor.g, handleColor.b, handleColor.a * alpha});
}

WC_REGISTER_COMPONENT(Slider)

} // namespace wc
