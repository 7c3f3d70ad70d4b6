#pragma once
// A ray-suspended wheel on the nearest rigid body above it. Each physics substep it casts its suspension
// ray, pushes the body up with spring and damper, and passes motor torque, brake torque and tyre grip to
// the ground as forces at the contact patch. The wheel hangs below its object's position (plus center)
// along the object's down axis, at most suspensionDistance; it steers about the object's up axis.
#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace wc {

class RigidBody;
namespace bullet { struct WheelState; class WorldState; }

class WheelCollider final : public Component {
    WC_COMPONENT(WheelCollider)
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance);
    JointSpring suspensionSpring() const { return suspensionSpring_; }
    void SetSuspensionSpring(JointSpring spring) { suspensionSpring_ = spring; }
    float mass() const { return mass_; }
    void SetMass(float mass);
    float wheelDampingRate() const { return wheelDampingRate_; }
    void SetWheelDampingRate(float rate) { wheelDampingRate_ = rate; }
    WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(WheelFrictionCurve curve) { forwardFriction_ = curve; }
    WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(WheelFrictionCurve curve) { sidewaysFriction_ = curve; }

    // N·m; positive drives forward. Changing a value wakes the body.
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque);
    // N·m, at least 0.
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque);
    // Degrees about the wheel's up axis; positive turns right.
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);

    bool isGrounded() const;
    // Revolutions per minute, positive rolling forward.
    float rpm() const;
    // The share of the body's mass this wheel carries at its rest position.
    float sprungMass() const;
    RigidBody* attachedRigidbody() const;
    // Wheel centre with the suspension's travel, and its rotation with steer and spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    bool GetGroundHit(WheelHit& hit) const;

    void Reflect(Reflector& r) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    friend class bullet::WorldState;

    Vec3 center_;
    float radius_ = 0.35f;
    float suspensionDistance_ = 0.2f;
    JointSpring suspensionSpring_;
    float mass_ = 20.0f;
    float wheelDampingRate_ = 0.25f;
    WheelFrictionCurve forwardFriction_;
    WheelFrictionCurve sidewaysFriction_{0.5f, 1.0f, 2.0f, 0.75f, 1.0f};
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;
    bullet::WheelState* state_ = nullptr;
};

} // namespace wc
