/*
 * Hands a bike's four wheelie tuning values to the reflector, each under the name of its own
 * field.
 */
#include "Scripts/MotoPhysic/Config.h"

#include "platform/core/Reflect.h"

namespace wc {

void Config::Reflect(Reflector& r) {
    r.Field("WheelieBrakeForce", WheelieBrakeForce);
    r.Field("wheelieAngularMultiplier", wheelieAngularMultiplier);
    r.Field("wheelieDamping", wheelieDamping);
    r.Field("noseDownDamping", noseDownDamping);
}

} // namespace wc
