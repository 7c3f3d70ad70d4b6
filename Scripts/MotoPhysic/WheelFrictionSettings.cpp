/*
 * Lists each wheel's shared material and friction pair by name for a Reflector; no friction is
 * applied here.
 */
#include "Scripts/MotoPhysic/WheelFrictionSettings.h"

#include "platform/core/Reflect.h"

namespace wc {

void WheelFrictionSettings::Reflect(Reflector& r) {
    r.Field("fPhysicMaterial", fPhysicMaterial);
    r.Field("rPhysicMaterial", rPhysicMaterial);
    r.Field("fFriction", fFriction);
    r.Field("rFriction", rFriction);
}

} // namespace wc
