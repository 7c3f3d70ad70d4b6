#pragma once
// One on-screen driving button. While a finger holds it, it reports its designer `direction`; the hub
// adds those values up, so left and brake carry negative directions and right, throttle, wheelie and
// clutch positive ones. The bike reads `isPressed` directly, and its gear change and clutch pop write it.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEvents.h"

namespace wc {

class MobileButtonHandler : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    WC_COMPONENT(MobileButtonHandler)
public:
    int buttonPressed = 0;
    bool isPressed = false;
    int direction = 0;

    void Reflect(Reflector& r) override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
};

} // namespace wc
