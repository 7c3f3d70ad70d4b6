/*
 * Gives graphics their shared parts: the reflected fields, the rectangle on the same object, and
 * the product of colour and tint they are drawn with.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UIRect.h"

namespace wc {

Rgba Multiply(Rgba a, Rgba b) { return Rgba{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

UIRect* Graphic::rect() const { return GetComponent<UIRect>(); }

Rgba Graphic::drawColor() const { return Multiply(color, tint); }

} // namespace wc
