/*
 * Exposes a stunt's four limb flags by name; ThirdPersonController turns them into IK weights.
 */
#include "Scripts/TPS/Manobra.h"

#include "platform/core/Reflect.h"

namespace wc {

void Manobra::Reflect(Reflector& r) {
    r.Field("canLHand", canLHand);
    r.Field("canRHand", canRHand);
    r.Field("canLFoot", canLFoot);
    r.Field("canRFoot", canRFoot);
}

} // namespace wc
