#pragma once
// Turns Bullet's contact manifolds into the game's events. Collision pairs are found after every substep
// (so the impact speed is the one just before the contact), trigger overlaps once a step; both are kept
// per pair of colliders, so a pair enters once however many points it has and however often Bullet
// rebuilds a compound. Events wait in queues and are delivered after the step's poses are written.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/ContactPoint.h"

namespace wc {
class Collider;
}

namespace wc::bullet {

struct ColliderState;

class ContactTracker {
public:
    // A new pair enters only once its surfaces are this close (m); it stays while Bullet keeps a point.
    static constexpr float kTouchDistance = 0.005f;

    void ScanCollisions(btDispatcher& dispatcher);
    void ScanTriggers(btDispatcher& dispatcher);
    // A collider leaves the world: its trigger pairs exit, its contacts are dropped.
    void Forget(const ColliderState& collider);
    void Deliver();
    void Clear();

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        std::uint32_t generation = 0;
        Ref<Collider> a, b;
    };
    struct CollisionEvent {
        Ref<Collider> self, other;
        Vec3 relativeVelocity;
        Vec3 impulse;
        std::vector<ContactPoint> contacts;
    };
    enum class TriggerPhase { Enter, Stay, Exit };
    struct TriggerEvent {
        TriggerPhase phase = TriggerPhase::Enter;
        Ref<Collider> self, other;
    };

    void AddTriggerEvents(TriggerPhase phase, const Pair& pair);

    std::map<Key, Pair> touching_;
    std::map<Key, Pair> overlapping_;
    std::uint32_t collisionGeneration_ = 0;
    std::uint32_t triggerGeneration_ = 0;
    std::vector<CollisionEvent> collisions_;
    std::vector<TriggerEvent> triggers_;
};

} // namespace wc::bullet
