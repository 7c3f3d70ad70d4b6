#pragma once
// While a RayRegion lives, rays cast inside its box (Physics::Raycast) test only what lay in the box when
// it began: one walk of the world's trees for many short rays around one object (a bike's ground probes),
// with the same hits. A ray that leaves the box, and every ray once the world has changed (a step, a
// collider added, moved or removed), searches the whole world as before. One region at a time.
#include "platform/math/Vec3.h"

namespace wc {

class PhysicsWorld;

class RayRegion {
public:
    RayRegion(Vec3 center, Vec3 halfExtents);
    ~RayRegion();
    RayRegion(const RayRegion&) = delete;
    RayRegion& operator=(const RayRegion&) = delete;

private:
    PhysicsWorld* world_;
};

} // namespace wc
