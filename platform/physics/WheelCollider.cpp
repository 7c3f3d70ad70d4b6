/*
 * Holds a wheel's settings and reads back what the physics world works out for it. Activation
 * obtains a WheelState from the world and deactivation returns it; the setters here only store
 * values. Ground contact, wheel speed and suspension length come from that state, so without it
 * the wheel counts as airborne and still, and its pose is derived from the transform.
 */
#include "platform/physics/WheelCollider.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc {

WC_REGISTER_COMPONENT(WheelCollider)

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Radians per second to turns per minute, about 9.55: 10 rad/s reads as 95.5 rpm.
constexpr float kRadToRpm = 60.0f / (2.0f * std::numbers::pi_v<float>);

bool Positive(const WheelCollider& w, const char* what, float value) {
    if (value > 0 && std::isfinite(value)) return true;
    Log::Error(w.gameObject().path() + ": wheel " + what + " must be above zero (got " + std::to_string(value) +
               "); kept as it was");
    return false;
}

} // namespace

void WheelCollider::Reflect(Reflector& r) {
    r.Field("center", center_);
    r.Field("radius", radius_);
    r.Field("suspensionDistance", suspensionDistance_);
    r.Field("suspensionSpring", suspensionSpring_);
    r.Field("mass", mass_);
    r.Field("wheelDampingRate", wheelDampingRate_);
    r.Field("forwardFriction", forwardFriction_);
    r.Field("sidewaysFriction", sidewaysFriction_);
}

void WheelCollider::OnActivated() { state_ = PhysicsWorld::Of(*this).state().AddWheel(*this); }

void WheelCollider::OnDeactivated() {
    if (!state_) return;
    bullet::WheelState* state = state_;
    // Cleared before the removal, so a second call, such as from OnRemoved(), does nothing.
    state_ = nullptr;
    PhysicsWorld::Of(*this).state().RemoveWheel(state);
}

void WheelCollider::OnRemoved() { OnDeactivated(); }

void WheelCollider::SetRadius(float radius) {
    if (Positive(*this, "radius", radius)) radius_ = radius;
}

void WheelCollider::SetSuspensionDistance(float distance) {
    // Zero is let through ahead of Positive(), which would refuse it.
    if (distance == 0 || Positive(*this, "suspension distance", distance)) suspensionDistance_ = distance;
}

void WheelCollider::SetMass(float mass) {
    if (Positive(*this, "mass", mass)) mass_ = mass;
}

void WheelCollider::SetMotorTorque(float torque) {
    if (torque == motorTorque_) return;
    motorTorque_ = torque;
}

void WheelCollider::SetBrakeTorque(float torque) {
    // Negative values and NaN both end up as 0.
    torque = torque > 0 ? torque : 0.0f;
    if (torque == brakeTorque_) return;
    brakeTorque_ = torque;
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (degrees == steerAngle_) return;
    steerAngle_ = degrees;
}

bool WheelCollider::isGrounded() const { return state_ && state_->grounded; }

float WheelCollider::rpm() const { return state_ ? state_->omega * kRadToRpm : 0.0f; }

RigidBody* WheelCollider::attachedRigidbody() const {
    if (state_ && state_->body) return state_->body->rb;
    return GetComponentInParent<RigidBody>();
}

float WheelCollider::sprungMass() const {
    if (!state_ || !state_->body) return 0;
    const auto& wheels = state_->body->wheels;
    // An equal split over the body's wheels: 200 kg on four wheels gives 50 each.
    return wheels.empty() ? 0.0f : state_->body->rb->mass() / static_cast<float>(wheels.size());
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    // Unsteered (+0°), the turn about the up axis is exactly the identity: no sine and cosine to work out.
    const Quat steer = steerAngle_ == 0 && !std::signbit(steerAngle_) ? Quat::identity() : Quat::AngleAxis(steerAngle_, Vec3::up());
    // With no body to hang from, the wheel is shown at full suspension travel and without spin.
    if (!state_ || !state_->body) {
        const Transform& t = transform();
        position = t.TransformPoint(center_) + t.rotation() * Vec3::down() * suspensionDistance_;
        rotation = t.rotation() * steer;
        return;
    }
    // Built on Bullet's pose of the body and the wheel's place in it, not on the wheel's own
    // transform.
    const btTransform frame = state_->body->ObjectPose() * state_->local;
    const btVector3 down = -frame.getBasis().getColumn(1);
    position = FromBt(frame * ToBt(center_) + down * state_->suspensionLength);
    const Quat spin = Quat::AngleAxis(state_->spin * 180.0f / std::numbers::pi_v<float>, Vec3::right());
    // Applied from right to left: the wheel spins about its axle, then steers, then follows the
    // body.
    rotation = (FromBt(frame.getRotation()) * steer * spin).normalized();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!state_ || !state_->grounded) return false;
    hit = state_->hit;
    // The collider is looked up anew on each call. If it is gone the result is false, though hit
    // has already been overwritten.
    hit.collider = state_->ground.get();
    return hit.collider != nullptr;
}

} // namespace wc
