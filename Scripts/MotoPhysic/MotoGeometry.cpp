/*
 * Lists the bike's four part references by name for a Reflector; nothing is moved here.
 */
#include "Scripts/MotoPhysic/MotoGeometry.h"

#include "platform/core/Reflect.h"

namespace wc {

void MotoGeometry::Reflect(Reflector& r) {
    r.Field("handles", handles);
    r.Field("fVisualWheel", fVisualWheel);
    r.Field("fPhysicsWheel", fPhysicsWheel);
    r.Field("rPhysicsWheel", rPhysicsWheel);
}

} // namespace wc
