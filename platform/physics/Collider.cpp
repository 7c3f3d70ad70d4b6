/*
 * Ties a collider's life as a component to its entry in the physics world. Enabling and activation
 * lead to Register, their opposites and removal to Unregister, and state_ is non-null only while
 * registered. Changes are reported to the world, and attachedRigidbody and bounds call Flush
 * before reading its state.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

void Collider::Reflect(Reflector& r) {
    r.Field("enabled", enabled_);
    r.Field("isTrigger", isTrigger_);
    r.Field("material", material_);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) Register();
    else Unregister();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (state_) PhysicsWorld::Of(*this).state().ColliderChanged(state_);
}

void Collider::OnActivated() { Register(); }
void Collider::OnDeactivated() { Unregister(); }
void Collider::OnRemoved() { Unregister(); }

void Collider::Register() {
    // Both enabling and activation arrive here, in either order, and only the call that finds both
    // true adds the collider, once.
    if (state_ || !enabled_ || !isActivated()) return;
    state_ = PhysicsWorld::Of(*this).state().AddCollider(*this);
}

void Collider::Unregister() {
    if (!state_) return;
    bullet::ColliderState* state = state_;
    // Cleared before the removal, so the collider already counts as unregistered while the world
    // drops it.
    state_ = nullptr;
    PhysicsWorld::Of(*this).state().RemoveCollider(state);
}

RigidBody* Collider::attachedRigidbody() const {
    // An unregistered collider has no world state to ask, so the body is looked up in the
    // hierarchy.
    if (!state_) return joinsRigidBody() ? GetComponentInParent<RigidBody>() : nullptr;
    PhysicsWorld::Of(*this).state().Flush();
    return state_ && state_->body ? state_->body->rb : nullptr;
}

Bounds Collider::bounds() const {
    if (state_) PhysicsWorld::Of(*this).state().Flush();
    const bullet::ColliderState* s = state_;
    btTransform pose;
    if (s && s->object) {
        pose = s->object->getWorldTransform();
    } else if (s && s->body && s->childIndex >= 0) {
        // A compound child has no world pose of its own; the body's pose is combined with the
        // child's local one.
        pose = s->body->body->getWorldTransform() * s->body->ChildTransform(s->childIndex);
    } else {
        return Bounds::FromCenterExtents(transform().position(), Vec3::zero());
    }
    btVector3 lo, hi;
    s->shape->getAabb(pose, lo, hi);
    return Bounds::FromCenterExtents(bullet::FromBt((lo + hi) * 0.5f), bullet::FromBt((hi - lo) * 0.5f));
}

} // namespace wc
