#pragma once
// A live rigid body inside a world. Bullet's body frame sits at the centre of mass: object pose = body
// pose * translate(-com).
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {
class RigidBody;
}

namespace wc::bullet {

struct ColliderState;
struct JointState;
struct WheelState;

struct BodyState {
    RigidBody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> children;      // attached solid colliders
    std::vector<ColliderState*> compoundIndex; // compound child index -> collider
    std::vector<ColliderState*> triggers;
    std::vector<JointState*> joints;
    std::vector<WheelState*> wheels;
    bool shapeDirty = true;
    bool inWorld = false;

    Vec3 com;                // object frame, as applied
    Vec3 inertia = Vec3::one();
    int layer = 0;
    std::uint32_t layerBits = 1;    // layers of the body and its colliders
    std::uint32_t collideMask = ~0u; // layers any of them collides with

    Vec3 lastPos;            // object pose as last written or read
    Quat lastRot;

    Vec3 accelV, accelW;     // velocity changes from accelerations, applied at the step's start
    Vec3 force, torque;      // continuous through the step's substeps

    bool moveTarget = false; // kinematic sweep: from -> to over the step
    Vec3 moveFromPos, moveToPos;
    Quat moveFromRot, moveToRot;
    bool moved = false;      // pose changed by a kinematic sweep: write it back
    bool wasActive = false;  // awake at the start of the step
    int stepsAsleep = 0;     // whole steps it has slept through, counted at each step's start

    Vec3 preV, preW;         // velocities at the start of the current substep

    btTransform ObjectPose() const;
    // Where child `index` sits in the body's frame. A body of one collider centred on its centre of
    // mass carries that collider's shape directly, without a compound around it.
    btTransform ChildTransform(int index) const {
        return compound ? compound->getChildTransform(index) : btTransform::getIdentity();
    }
};

} // namespace wc::bullet
