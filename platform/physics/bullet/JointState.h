#pragma once
// A live six-axis joint. Bullet's A side is the connected body (or the fixed world), B the joint's own
// body, so Bullet's joint coordinates read as "own relative to connected".
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <memory>

namespace wc {
class ConfigurableJoint;
}

namespace wc::bullet {

struct BodyState;

struct JointState {
    ConfigurableJoint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyState* own = nullptr;
    BodyState* connected = nullptr;  // nullptr: the world
    // Joint frame in the own object's frame, and in the connected object's frame (or world space).
    btTransform frameOwn = btTransform::getIdentity();
    btTransform frameConnected = btTransform::getIdentity();
    bool pending = true;
    // Axes driven or softly limited by forces of the adapter rather than Bullet's rows.
    bool explicitForces = false;
};

} // namespace wc::bullet
