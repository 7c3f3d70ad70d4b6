/*
 * Two scans walk the dispatcher's manifolds, resolve each contact point to a pair of colliders and
 * compare that pair with a map kept from earlier scans. A generation counter for each map marks
 * what the current scan saw, so entries left with an old number are pairs that have ended.
 * Collisions report just their beginning, while trigger overlaps report Enter, Stay and Exit. The
 * scans and Forget update the maps and queue events without calling a behaviour; Deliver does that
 * later, so it has to run after the scans whose events it hands out.
 */
#include "platform/physics/bullet/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/CollisionFilter.h"
#include "platform/physics/bullet/ObjectTag.h"

namespace wc::bullet {
namespace {

// An object for which ColliderOf finds no collider counts as not a trigger.
bool IsTriggerObject(const btCollisionObject* o) {
    const ColliderState* c = ColliderOf(o);
    return c && c->trigger;
}

// Velocity of a collider's surface at a point, as it was at the start of the substep.
Vec3 SurfaceVelocity(const ColliderState& c, const btVector3& p) {
    // The solver has already changed Bullet's own velocities when the scan runs, so the saved preV
    // and preW are used: v + w x r, with r from the centre of mass to the point. A spin of (0, 2,
    // 0) rad/s adds (0, 0, -6) m/s at r = (3, 0, 0).
    if (c.body) {
        const btRigidBody& rb = *c.body->body;
        const btVector3 r = p - rb.getCenterOfMassPosition();
        return FromBt(ToBt(c.body->preV) + ToBt(c.body->preW).cross(r));
    }
    // The cast is unchecked, so character may be set for CharacterController colliders alone.
    if (c.character) return static_cast<const CharacterController*>(c.collider)->velocity();
    return Vec3::zero();
}

// The behaviours that hear about a collider, nearest first.
template <class Fn>
void ForReceivers(Collider& c, Fn&& fn) {
    // The object the collider sits on hears it, and so does the object of the body it belongs to (a
    // fairing under the bike's root). A part with a body of its own (a wheel) keeps its contacts: its
    // landing is not the chassis hitting something.
    std::vector<GameObject*> objects{&c.gameObject()};
    // A collider on the body's own object is listed once, so its behaviours do not hear one event
    // twice.
    if (RigidBody* body = c.attachedRigidbody(); body && &body->gameObject() != objects.front())
        objects.push_back(&body->gameObject());
    for (GameObject* g : objects) {
        const std::size_t count = g->components().size();
        // Handlers may add or remove components while this runs. The count taken beforehand keeps
        // new ones from hearing this event, and the second test stops the index running past a
        // list that has shrunk.
        for (std::size_t i = 0; i < count && i < g->components().size(); ++i) {
            auto* b = g->components()[i]->As<Behaviour>();
            if (b && b->isActiveAndEnabled()) fn(*b);
            // A handler may have destroyed the collider; then neither the remaining components nor
            // the body's object are told.
            if (!c.alive()) return;
        }
    }
}

} // namespace

void ContactTracker::ScanCollisions(btDispatcher& dispatcher) {
    ++collisionGeneration_;
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (IsTriggerObject(o0) || IsTriggerObject(o1)) continue;
        if (KindOf(o0) == TagKind::None || KindOf(o1) == TagKind::None) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // One manifold can hold points of several collider pairs when a body is a compound, so
            // the pair is worked out per point.
            ColliderState* c0 = ColliderAt(o0, pt.m_index0);
            ColliderState* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower id goes first, so ids 7 and 3 give the key (3, 7) whichever way round
            // Bullet lists the bodies. The swap affects the key alone: c0 stays with body 0, on
            // which the normal's sign depends.
            const bool swap = c0->id > c1->id;
            const Key key = swap ? Key{c1->id, c0->id} : Key{c0->id, c1->id};
            auto it = touching_.find(key);
            // Any remaining point keeps a known pair, even beyond kTouchDistance: a pair that
            // entered at 4 mm survives a gap of 8 mm, so a jittering contact does not enter again
            // and again. This test also skips a new pair's further points once its events are
            // queued.
            if (it != touching_.end()) {
                it->second.generation = collisionGeneration_;
                continue;
            }
            if (pt.getDistance() > kTouchDistance) continue;
            Pair& pair = touching_[key];
            pair.generation = collisionGeneration_;
            pair.a = c0->collider;
            pair.b = c1->collider;
            // One event for each side, with every point this pair has in the manifold.
            CollisionEvent e0{Ref<Collider>(c0->collider), Ref<Collider>(c1->collider), {}, {}, {}};
            CollisionEvent e1{Ref<Collider>(c1->collider), Ref<Collider>(c0->collider), {}, {}, {}};
            const btVector3 at = pt.getPositionWorldOnB();
            // The other side's velocity as the receiver sees it: if c0 moves at (0, 0, 10) into a
            // still c1, e0 gets (0, 0, -10) and e1 gets (0, 0, 10).
            e0.relativeVelocity = SurfaceVelocity(*c1, at) - SurfaceVelocity(*c0, at);
            e1.relativeVelocity = -e0.relativeVelocity;
            // Starts again at the first point, since earlier ones may have been too far apart to
            // open the pair and still belong to it.
            for (int q = 0; q < manifold->getNumContacts(); ++q) {
                const btManifoldPoint& pq = manifold->getContactPoint(q);
                if (ColliderAt(o0, pq.m_index0) != c0 || ColliderAt(o1, pq.m_index1) != c1) continue;
                // Bullet's normal points from body 1 towards body 0.
                const Vec3 n = FromBt(pq.m_normalWorldOnB);
                const Vec3 point = FromBt(pq.getPositionWorldOnB());
                e0.contacts.push_back({point, n, pq.getDistance(), c0->collider, c1->collider});
                e1.contacts.push_back({point, -n, pq.getDistance(), c1->collider, c0->collider});
                e0.impulse += n * pq.getAppliedImpulse();
                e1.impulse -= n * pq.getAppliedImpulse();
            }
            collisions_.push_back(std::move(e0));
            collisions_.push_back(std::move(e1));
        }
    }
    std::erase_if(touching_, [&](const auto& kv) { return kv.second.generation != collisionGeneration_; });
}

// A pair needs a point at zero distance or less in each scan to stay, so unlike a collision it
// exits when Bullet merely keeps a point across a gap.
void ContactTracker::ScanTriggers(btDispatcher& dispatcher) {
    ++triggerGeneration_;
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > 0) continue;
            ColliderState* c0 = ColliderAt(o0, pt.m_index0);
            ColliderState* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const Key key = c0->id < c1->id ? Key{c0->id, c1->id} : Key{c1->id, c0->id};
            auto [it, added] = overlapping_.try_emplace(key);
            // A known pair queues Stay at its first point of the scan; from then on its generation
            // matches and its other points stay quiet.
            if (added) {
                it->second.a = c0->collider;
                it->second.b = c1->collider;
                AddTriggerEvents(TriggerPhase::Enter, it->second);
            } else if (it->second.generation != triggerGeneration_) {
                AddTriggerEvents(TriggerPhase::Stay, it->second);
            }
            it->second.generation = triggerGeneration_;
        }
    }
    for (auto it = overlapping_.begin(); it != overlapping_.end();) {
        if (it->second.generation != triggerGeneration_) {
            // The event is built from the pair's references, so it is queued before erase destroys
            // the entry.
            AddTriggerEvents(TriggerPhase::Exit, it->second);
            it = overlapping_.erase(it);
        } else {
            ++it;
        }
    }
}

void ContactTracker::AddTriggerEvents(TriggerPhase phase, const Pair& pair) {
    triggers_.push_back({phase, pair.a, pair.b});
    triggers_.push_back({phase, pair.b, pair.a});
}

// The Exit queued here is heard if both colliders can still be reached when Deliver runs.
// Collisions have no exit event, so their entries simply go.
void ContactTracker::Forget(const ColliderState& collider) {
    for (auto it = overlapping_.begin(); it != overlapping_.end();) {
        if (it->first.first == collider.id || it->first.second == collider.id) {
            AddTriggerEvents(TriggerPhase::Exit, it->second);
            it = overlapping_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(touching_, [&](const auto& kv) {
        return kv.first.first == collider.id || kv.first.second == collider.id;
    });
}

void ContactTracker::Deliver() {
    std::vector<TriggerEvent> triggers;
    // Emptying the queue first means that events queued by a handler, say through Forget, wait for
    // the next Deliver instead of growing the list being walked.
    triggers.swap(triggers_);
    for (const TriggerEvent& e : triggers) {
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        if (!self || !other) continue;
        ForReceivers(*self, [&](Behaviour& b) {
            // An earlier receiver of this same event may have destroyed the other collider.
            if (!e.other) return;
            switch (e.phase) {
            case TriggerPhase::Enter: b.OnTriggerEnter(*other); break;
            case TriggerPhase::Stay: b.OnTriggerStay(*other); break;
            case TriggerPhase::Exit: b.OnTriggerExit(*other); break;
            }
        });
    }
    std::vector<CollisionEvent> collisions;
    collisions.swap(collisions_);
    for (const CollisionEvent& e : collisions) {
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        if (!self || !other) continue;
        Collision collision;
        collision.gameObject = &other->gameObject();
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.transform = &other->transform();
        collision.relativeVelocity = e.relativeVelocity;
        collision.contacts = e.contacts;
        collision.impulse = e.impulse;
        ForReceivers(*self, [&](Behaviour& b) {
            if (e.other) b.OnCollisionEnter(collision);
        });
    }
}

// Overlaps end without an Exit and undelivered events are lost. The generation counters run on,
// which does not matter once both maps are empty.
void ContactTracker::Clear() {
    touching_.clear();
    overlapping_.clear();
    collisions_.clear();
    triggers_.clear();
}

} // namespace wc::bullet
