#pragma once
// Who collides with whom. The broadphase drops pairs that can never collide (a body with its own
// triggers, two static colliders); the near callback applies the rules that change while the game runs
// (layer matrix, kinematic flags, triggers) before every narrowphase. Contact materials are combined per
// contact point, by each side's own collider.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace wc {
class Collider;
}

namespace wc::bullet {

struct ColliderState;

class OverlapFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// A world's dispatcher, told whether the substep it tests is the step's last: trigger overlaps are read once
// a step, as the step ends, so the substeps before it need not test the trigger pairs Bullet already knows.
class StepDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool lastSubstep = true;
};

// Installs the near callback on a dispatcher, and Bullet's global contact and compound callbacks once.
void InstallCollisionFilter(StepDispatcher& dispatcher);
// Whether two collision objects of a world may touch now.
bool MayCollide(const btCollisionObject* a, const btCollisionObject* b);
// The collider a contact or query result names: child `index` of a body's compound, or the object's own.
ColliderState* ColliderAt(const btCollisionObject* object, int index);

} // namespace wc::bullet
