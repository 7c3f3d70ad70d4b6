/*
 * Hands the reflector the designer's engine values together with currentGear and gearRatio, the
 * two the gear logic writes while riding.
 */
#include "Scripts/MotoPhysic/EngineSettings.h"

#include "platform/core/Reflect.h"

namespace wc {

void EngineSettings::Reflect(Reflector& r) {
    r.Field("numOfGears", numOfGears);
    r.Field("accelerationCurve", accelerationCurve);
    r.Field("topSpeed", topSpeed);
    r.Field("reversingSpeed", reversingSpeed);
    r.Field("currentGear", currentGear);
    r.Field("gearRatio", gearRatio);
}

} // namespace wc
