/*
 * Turns pointer presses on one button into a value and a flag that driving code can poll, both
 * held from press to release.
 */
#include "Scripts/MotoPhysic/MobileButtonHandler.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(MobileButtonHandler)

void MobileButtonHandler::Reflect(Reflector& r) {
    r.Field("buttonPressed", buttonPressed);
    r.Field("isPressed", isPressed);
    r.Field("direction", direction);
}

void MobileButtonHandler::OnPointerDown(const PointerEventData&) {
    isPressed = true;
    // A direction of 0 reads as unpressed here, though isPressed is still set.
    buttonPressed = direction;
}

void MobileButtonHandler::OnPointerUp(const PointerEventData&) {
    buttonPressed = 0;
    isPressed = false;
}

} // namespace wc
