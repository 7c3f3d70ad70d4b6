#pragma once
// A rectangle in screen pixels, origin at the bottom-left, y up (the frame touches are reported in).
#include "platform/math/Vec2.h"

namespace wc {

struct ScreenRect {
    Vec2 min;
    Vec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return {width(), height()}; }
    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    // Edges included, so a touch on the border of two buttons goes to the one drawn on top.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

} // namespace wc
