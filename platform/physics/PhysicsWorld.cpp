/*
 * Connects a scene to its Bullet state: steps and queries pass straight to the WorldState it owns,
 * with layer mask and trigger choice first turned into a filter. Each world also enters itself in
 * a list of live worlds, which Current() falls back on when the active scene has none.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {
namespace {

// Built on the first call, so the list exists whenever a world is constructed. Worlds are
// appended, which keeps the newest at the back.
std::vector<PhysicsWorld*>& LiveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), state_(std::make_unique<bullet::WorldState>()) {
    LiveWorlds().push_back(this);
}

// Runs before the members are destroyed, so the world leaves the list while its state still
// exists. Worlds may go in any order.
PhysicsWorld::~PhysicsWorld() { std::erase(LiveWorlds(), this); }

void PhysicsWorld::FixedStep(float dt) { state_->Step(dt); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    return state_->Raycast(origin, direction, maxDistance, state_->Filter(layerMask, triggers), hit);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    bullet::QueryFilter filter = state_->Filter(layerMask, triggers);
    // Lets the search stop at the first hit. That hit need not be the nearest, so its details are
    // dropped and only the yes or no is returned.
    filter.anyHit = true;
    RaycastHit ignored;
    return state_->Raycast(origin, direction, maxDistance, filter, ignored);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    return state_->SphereCast(origin, radius, direction, maxDistance, state_->Filter(layerMask, triggers), hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    return state_->OverlapSphere(center, radius, state_->Filter(layerMask, triggers));
}

PhysicsWorld* PhysicsWorld::Current() {
    if (Scene* active = SceneManager::activeScene())
        if (PhysicsWorld* world = active->FindSystem<PhysicsWorld>()) return world;
    // Also reached when there is an active scene without a physics world, so the result may then
    // belong to another scene.
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

PhysicsWorld& PhysicsWorld::Of(const Component& c) { return c.gameObject().scene().System<PhysicsWorld>(); }

} // namespace wc
