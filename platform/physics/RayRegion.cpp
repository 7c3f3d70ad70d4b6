#include "platform/physics/RayRegion.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

RayRegion::RayRegion(Vec3 center, Vec3 halfExtents) : world_(PhysicsWorld::Current()) {
    if (world_) world_->state().BeginRayRegion(center - halfExtents, center + halfExtents);
}

// A world that went away meanwhile (its scene unloaded) is not touched; a region left open on a world that
// is no longer current still answers only while nothing has changed.
RayRegion::~RayRegion() {
    if (world_ && world_ == PhysicsWorld::Current()) world_->state().EndRayRegion();
}

} // namespace wc
