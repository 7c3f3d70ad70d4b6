#pragma once
// Anything drawn on a canvas: it has a colour (whose alpha the overlay fade works on), takes part in
// hit tests when `raycastTarget` is set, and draws itself into its rectangle. `tint` is a second colour
// multiplied in at drawing time, owned by the widget behaviour that drives it (a pressed button darkens
// its image through it), so fading and restoring `color` never fight a pressed state.
#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/ui/ScreenRect.h"

namespace wc {

class UiPainter;
class UIRect;

class Graphic : public Behaviour {
public:
    Rgba color;
    bool raycastTarget = true;
    Rgba tint;

    void Reflect(Reflector& r) override;

    UIRect* rect() const;
    // Colour as drawn: colour times tint.
    Rgba drawColor() const;
    // Draws into `rect` (pixels); `scale` is pixels per canvas unit, for sizes given in canvas units.
    virtual void Paint(UiPainter& painter, const ScreenRect& rect, float scale) = 0;
};

Rgba Multiply(Rgba a, Rgba b);

} // namespace wc
