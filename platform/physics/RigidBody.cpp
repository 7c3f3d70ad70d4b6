/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet body while the component
 * is active. Activation obtains a BodyState from the world and deactivation gives it back; in
 * between, calls reach it through Live(), and without it setters only store while getters fall
 * back to fields, the transform or zero. Setters store first and then apply the matching part of
 * the state. Plain forces and accelerations gather in that state, while central impulses and
 * velocity changes go straight to Bullet.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

WC_REGISTER_COMPONENT(RigidBody)

using bullet::FromBt;
using bullet::ToBt;

namespace {

bullet::WorldState& WorldOf(const RigidBody& rb) { return PhysicsWorld::Of(rb).state(); }

// Logs the rejected value with the object's path; the caller must still return before it stores
// anything.
bool Refuse(const RigidBody& rb, const char* what, float value) {
    Log::Error(rb.gameObject().path() + ": rigid body " + what + " (got " + std::to_string(value) + "); kept as it was");
    return false;
}

} // namespace

// Fields are handed over directly, past the setters, so neither their checks nor the live body
// come into play here.
void RigidBody::Reflect(Reflector& r) {
    r.Field("mass", mass_);
    r.Field("drag", drag_);
    r.Field("angularDrag", angularDrag_);
    r.Field("useGravity", useGravity_);
    r.Field("isKinematic", isKinematic_);
    r.Field("constraints", constraints_);
    r.Field("maxAngularVelocity", maxAngularVelocity_);
    r.Field("automaticCenterOfMass", automaticCenterOfMass_);
    r.Field("centerOfMass", centerOfMass_);
    r.Field("inertiaTensor", inertiaTensor_);
}

void RigidBody::OnActivated() { state_ = WorldOf(*this).AddBody(*this); }

// state_ is cleared before the world removes the body, so a call that comes back in during removal
// finds the component inactive.
void RigidBody::OnDeactivated() {
    if (!state_) return;
    bullet::BodyState* state = state_;
    state_ = nullptr;
    WorldOf(*this).RemoveBody(state);
}

// May follow a deactivation; the null check there makes the second call do nothing.
void RigidBody::OnRemoved() { OnDeactivated(); }

// Null while inactive, so each caller tests the result. Even const getters flush the world through
// here before they read.
bullet::BodyState* RigidBody::Live() const {
    if (!state_) return nullptr;
    WorldOf(*this).Flush();
    return state_;
}

void RigidBody::SetMass(float mass) {
    // The negated test also refuses NaN, which fails every comparison; infinity needs its own
    // check.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Refuse(*this, "mass must be above zero and finite", mass);
        return;
    }
    mass_ = mass;
    if (auto* s = Live()) WorldOf(*this).ApplyMassProps(*s);
}

void RigidBody::SetDrag(float drag) {
    if (!(drag >= 0)) {
        Refuse(*this, "drag cannot be negative", drag);
        return;
    }
    drag_ = drag;
}

void RigidBody::SetAngularDrag(float drag) {
    if (!(drag >= 0)) {
        Refuse(*this, "angular drag cannot be negative", drag);
        return;
    }
    angularDrag_ = drag;
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (auto* s = Live()) {
        WorldOf(*this).ApplyGravity(*s);
        // A sleeping body is not integrated, so without the wake it would hang on under the old
        // gravity.
        WorldOf(*this).Wake(*s);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    // Repeating the same value must do nothing: ApplyKinematic would otherwise zero the velocities
    // and drop a pending move of a kinematic body.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (auto* s = Live()) WorldOf(*this).ApplyKinematic(*s);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    constraints_ = constraints;
    if (auto* s = Live()) {
        WorldOf(*this).ApplyConstraints(*s);
        WorldOf(*this).Wake(*s);
    }
}

Vec3 RigidBody::centerOfMass() const {
    // An automatic centre exists only in the live state; the field keeps the last value set by
    // code.
    if (auto* s = Live()) return s->com;
    return centerOfMass_;
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    // Both fields are stored before the apply, because a lone shape moving off centre goes through
    // RebuildShape, which reads them and not the argument.
    automaticCenterOfMass_ = false;
    centerOfMass_ = local;
    if (auto* s = Live()) WorldOf(*this).ApplyCenterOfMass(*s, local);
}

// The rebuild averages the collider centres by volume: volumes 1 and 3 at x = 0 and x = 4 put the
// centre at x = 3.
void RigidBody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    if (auto* s = Live()) WorldOf(*this).RebuildShape(*s);
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (auto* s = Live()) return FromBt(s->body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

Vec3 RigidBody::inertiaTensor() const {
    if (auto* s = Live()) return s->inertia;
    return inertiaTensor_;
}

void RigidBody::SetInertiaTensor(Vec3 inertia) {
    // Zeros pass, since an all-zero tensor means the colliders decide. A single non-zero component
    // makes the whole tensor count as set.
    if (inertia.x < 0 || inertia.y < 0 || inertia.z < 0) {
        Refuse(*this, "inertia cannot be negative", std::min({inertia.x, inertia.y, inertia.z}));
        return;
    }
    inertiaTensor_ = inertia;
    if (auto* s = Live()) WorldOf(*this).ApplyMassProps(*s);
}

Vec3 RigidBody::velocity() const {
    if (auto* s = Live()) return FromBt(s->body->getLinearVelocity());
    return Vec3::zero();
}

void RigidBody::SetVelocity(Vec3 v) {
    auto* s = Live();
    if (!s || isKinematic_) return;
    // The factor is 0 on frozen axes and 1 elsewhere, so (3, 4, 5) with Y frozen becomes (3, 0,
    // 5).
    s->body->setLinearVelocity(ToBt(v) * s->body->getLinearFactor());
    WorldOf(*this).Wake(*s);
}

Vec3 RigidBody::angularVelocity() const {
    if (auto* s = Live()) return FromBt(s->body->getAngularVelocity());
    return Vec3::zero();
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    auto* s = Live();
    if (!s || isKinematic_) return;
    s->body->setAngularVelocity(ToBt(w) * s->body->getAngularFactor());
    WorldOf(*this).Wake(*s);
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
    auto* s = Live();
    if (!s) return Vec3::zero();
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r: a spin
    // of (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return FromBt(s->body->getVelocityInLocalPoint(ToBt(worldPoint) - s->body->getCenterOfMassPosition()));
}

Vec3 RigidBody::GetRelativePointVelocity(Vec3 localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

Vec3 RigidBody::position() const { return transform().position(); }

Quat RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::SetPosition(Vec3 p) {
    transform().SetPosition(p);
    if (auto* s = Live()) {
        // Teleport takes a whole pose, so the rotation is read back too. It also cancels a pending
        // kinematic move and wakes the body.
        WorldOf(*this).Teleport(*s, transform().position(), transform().rotation());
        s->lastPos = transform().position();
        s->lastRot = transform().rotation();
    }
}

void RigidBody::SetRotation(Quat q) {
    transform().SetRotation(q);
    if (auto* s = Live()) {
        WorldOf(*this).Teleport(*s, transform().position(), transform().rotation());
        s->lastPos = transform().position();
        s->lastRot = transform().rotation();
    }
}

namespace {
// A kinematic move glides from the pose the body has now to the target over the next step; the first
// Move call of a step fixes where it starts.
void BeginMove(bullet::BodyState& s) {
    if (s.moveTarget) return;
    const btTransform pose = s.ObjectPose();
    // Both ends start at the current pose, so a step that calls only MovePosition keeps its
    // rotation, and the other way round.
    s.moveFromPos = s.moveToPos = FromBt(pose.getOrigin());
    s.moveFromRot = s.moveToRot = FromBt(pose.getRotation());
    s.moveTarget = true;
}
} // namespace

void RigidBody::MovePosition(Vec3 p) {
    auto* s = Live();
    if (!s || !isKinematic_) {
        SetPosition(p);
        return;
    }
    BeginMove(*s);
    // Only the target is recorded. Moving to x = 1 and then x = 2 within a step still starts at
    // the first pose and ends at 2.
    s->moveToPos = p;
}

void RigidBody::MoveRotation(Quat q) {
    auto* s = Live();
    if (!s || !isKinematic_) {
        SetRotation(q);
        return;
    }
    BeginMove(*s);
    s->moveToRot = q.normalized();
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    auto* s = Live();
    if (!s || isKinematic_) return;
    btRigidBody& body = *s->body;
    switch (mode) {
    case ForceMode::Force: s->force += force; break;
    // Stored as a change of velocity: 10 m/s² with a step of 0.02 s adds 0.2 m/s, whatever the
    // mass.
    case ForceMode::Acceleration: s->accelV += force * Time::fixedDeltaTime(); break;
    // Bullet divides by the mass, so an impulse of 10 on a 2 kg body adds 5 m/s.
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor()); break;
    }
    WorldOf(*this).Wake(*s);
}

// Turns the vector from the object's axes into world axes, which AddForce expects.
void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    auto* s = Live();
    if (!s || isKinematic_) return;
    btRigidBody& body = *s->body;
    switch (mode) {
    case ForceMode::Force: s->torque += torque; break;
    case ForceMode::Acceleration: s->accelW += torque * Time::fixedDeltaTime(); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
        break;
    }
    WorldOf(*this).Wake(*s);
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

// A force off the centre of mass also turns the body: (0, 10, 0) applied at offset (1, 0, 0) adds
// the torque (0, 0, 10).
void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    auto* s = Live();
    if (!s || isKinematic_) return;
    btRigidBody& body = *s->body;
    const btVector3 r = ToBt(worldPoint) - body.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        s->force += force;
        s->torque += FromBt(r.cross(f));
        break;
    case ForceMode::Impulse: body.applyImpulse(f, r); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // The same change for a body of any mass: the force a unit of this body's mass would need.
        const float scale = mode == ForceMode::Acceleration ? Time::fixedDeltaTime() : 1.0f;
        const float m = mass_;
        // Unlike in AddForce, a velocity change gathers here as well, so velocity() does not show
        // it when the call returns.
        s->accelV += force * scale;
        // Inertia taken from the colliders grows with the mass, so m cancels out against it.
        s->accelW += FromBt(body.getInvInertiaTensorWorld() * r.cross(f * m)) * scale;
        break;
    }
    }
    WorldOf(*this).Wake(*s);
}

void RigidBody::Sleep() {
    auto* s = Live();
    if (!s || isKinematic_) return;
    // Motion is cleared first, so a later wake does not carry on with the old velocities.
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    s->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (auto* s = Live()) WorldOf(*this).Wake(*s);
}

bool RigidBody::IsSleeping() const {
    auto* s = Live();
    // A kinematic body reports false even when Bullet has put it to sleep.
    return s && !isKinematic_ && s->body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace wc
