/*
 * Moves a character capsule through the physics world and records the outcome. Move passes the
 * motion to the world's MoveCharacter, then keeps the flags, grounded state and velocity for the
 * getters to return until the next move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

WC_REGISTER_COMPONENT(CharacterController)

void CharacterController::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    bullet::ColliderState* state = colliderState();
    // Without a registered state there is nothing to sweep; the results of the last move stay as
    // they were.
    if (!state || !enabled()) return CollisionFlags::None;
    const Vec3 before = transform().position();
    bool grounded = grounded_;
    flags_ = PhysicsWorld::Of(*this).state().MoveCharacter(*this, *state, motion, grounded);
    grounded_ = grounded;
    const float dt = Time::deltaTime();
    // Uses the distance actually covered, not the requested motion, so a blocked move reads
    // slower. A zero time step gives zero velocity instead of a division by zero.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vec3::zero();
    return flags_;
}

ColliderShape CharacterController::shape() const {
    // The capsule others see is a skin wider than the one Move sweeps, so a body the rider walks up to
    // touches him (and hears of it) without being pushed.
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    // With the defaults this gives radius 0.52 and height 2.04.
    s.radius = radius_ + skinWidth_;
    s.height = std::max(height_, 2 * radius_) + 2 * skinWidth_;
    s.direction = 1;
    return s;
}

void CharacterController::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", center_);
    r.Field("radius", radius_);
    r.Field("height", height_);
    r.Field("stepOffset", stepOffset_);
    r.Field("slopeLimit", slopeLimit_);
    r.Field("skinWidth", skinWidth_);
}

} // namespace wc
