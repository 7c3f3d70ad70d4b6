#pragma once
// One finger on the screen as the game reads it in a frame. Positions are pixels of the drawn frame with
// the origin at the bottom-left corner and y going up, so dragging a finger upwards gives a positive
// delta.y.
#include "platform/math/Vec2.h"

namespace wc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    // Movement since the previous frame (zero in the frame the finger came down).
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace wc
