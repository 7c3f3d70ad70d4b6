/*
 * Finds the scene's NavMesh on each call and passes it the query with this component's snapMetres;
 * `corners` is cleared first so that no old route survives when there is no mesh.
 */
#include "platform/ai/VehiclePathfinder.h"

#include "platform/ai/NavMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(VehiclePathfinder)

void VehiclePathfinder::Reflect(Reflector& r) { r.Field("snapMetres", snapMetres); }

bool VehiclePathfinder::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    const NavMesh* mesh = gameObject().scene().FindSystem<NavMesh>();
    return mesh && mesh->FindPath(from, to, corners, snapMetres);
}

} // namespace wc
