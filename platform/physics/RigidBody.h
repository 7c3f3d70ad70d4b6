#pragma once
// A simulated body. Its colliders (on its object and the children without a body of their own) form its
// shape; the physics world writes its pose into the transform after every step, and code that sets the
// transform teleports it. Damping follows v <- v / (1 + d*dt) once per step, so 1000 is a very strong hold
// and 0.1 barely slows. Acceleration and velocity-change modes ignore mass and inertia.
#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidBodyConstraints.h"

namespace wc {

namespace bullet { struct BodyState; class WorldState; }

class RigidBody final : public Component {
    WC_COMPONENT(RigidBody)
public:
    // The spin limit a body gets until code lifts it; keeps light bodies from spinning up on bad contacts.
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body keeps its pose and moves only by code (transform, MovePosition); switching keeps
    // the pose, and a body switched back to dynamic is awake and moving in the next step.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    RigidBodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidBodyConstraints constraints);
    // Radians per second; INFINITY lifts the limit.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit) { maxAngularVelocity_ = limit; }

    // Centre of mass in the object's frame: from the colliders until code sets one; settable every step.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Principal moments in the object's axes: from the colliders unless set (zero means "from the colliders").
    Vec3 inertiaTensor() const;
    void SetInertiaTensor(Vec3 inertia);
    void ResetInertiaTensor() { SetInertiaTensor(Vec3::zero()); }

    // Velocity of the centre of mass, m/s, and spin, rad/s, in world axes. Writing wakes the body.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    Vec3 GetRelativePointVelocity(Vec3 localPoint) const;

    // The object's pose; setting it teleports the body now (velocities kept).
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    // A kinematic body sweeps there during the next step, pushing what it meets; a dynamic one teleports.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // A sleeping body costs nothing until something touches it or code writes to it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Reflect(Reflector& r) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    friend class bullet::WorldState;
    bullet::BodyState* Live() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_;
    Vec3 inertiaTensor_;
    bullet::BodyState* state_ = nullptr;
};

} // namespace wc
