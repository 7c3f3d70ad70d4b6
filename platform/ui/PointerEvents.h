#pragma once
// Pointer events that the event system sends to the widget a touch began on. A behaviour receives them
// by implementing the interfaces, e.g. `class MobileButtonHandler : public Behaviour,
// public IPointerDownHandler, public IPointerUpHandler`. Handlers keep their own state: a script may call
// them directly, with no event system in between.
#include "platform/math/Vec2.h"

namespace wc {

struct PointerEventData {
    // The finger (0 is also the mouse); key and gamepad bindings use negative ids.
    int pointerId = 0;
    // Screen pixels, origin bottom-left.
    Vec2 position;
    // Where the press began, and the movement since the last event.
    Vec2 pressPosition;
    Vec2 delta;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// A press and a release on the same widget.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Every movement of a finger that is held on the widget.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

} // namespace wc
