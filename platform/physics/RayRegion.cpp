#include "platform/physics/RayRegion.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

RayRegion::RayRegion(Vec3 center, Vec3 halfExtents) : world_(PhysicsWorld::Current()) {
    if (world_) world_->state().BeginRayRegion(center - halfExtents, center + halfExtents);
}

RayRegion::~RayRegion() {
    if (world_) world_->state().EndRayRegion();
}

} // namespace wc
