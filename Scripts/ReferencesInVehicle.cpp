/*
 * Registers the component and exposes its seven seat, limb and hint transforms by name, so a
 * renamed string no longer matches data stored under the old one.
 */
#include "Scripts/ReferencesInVehicle.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(ReferencesInVehicle)

void ReferencesInVehicle::Reflect(Reflector& r) {
    r.Field("leftHand", leftHand);
    r.Field("rightHand", rightHand);
    r.Field("leftFoot", leftFoot);
    r.Field("rightFoot", rightFoot);
    r.Field("playerPosition", playerPosition);
    r.Field("leftHint", leftHint);
    r.Field("rightHint", rightHint);
}

} // namespace wc
