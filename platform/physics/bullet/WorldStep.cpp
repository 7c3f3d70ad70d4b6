// One fixed step: code's changes in, velocities prepared once, Bullet run in substeps with the continuous
// forces, wheels and soft joints applied in each, poses out, events delivered.
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {

void WorldState::Step(float dt) {
    if (dt <= 0) return;
    Flush();
    SyncSettings();
    SyncObjects();
    SyncBodies();
    Flush();
    WakeForWheelInputs();
    RefreshWheelFrames();
    PrepareVelocities(dt);
    GatherWheelReaches(dt);
    const float h = dt / PhysicsWorld::kSubSteps;
    for (int i = 0; i < PhysicsWorld::kSubSteps; ++i) {
        BeginSubstep(i, h);
        ApplyJointForces(h);
        UpdateWheels(h);
        dispatcher_.lastSubstep = i + 1 == PhysicsWorld::kSubSteps;
        world_.stepSimulation(h, 0, h);
        contacts_.ScanCollisions(dispatcher_);
    }
    for (auto& b : bodies_) {
        b->force = Vec3::zero();
        b->torque = Vec3::zero();
    }
    WriteBack();
    contacts_.ScanTriggers(dispatcher_);
    contacts_.Deliver();
}

void WorldState::PrepareVelocities(float dt) {
    // Damping once per step, after the accelerations code added and before gravity and continuous forces:
    // v <- v / (1 + d*dt). Bullet's own damping stays at zero.
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        btRigidBody& body = *b.body;
        b.wasActive = body.isActive();
        b.stepsAsleep = b.wasActive ? 0 : b.stepsAsleep + 1;
        const Vec3 accelV = b.accelV, accelW = b.accelW;
        b.accelV = Vec3::zero();
        b.accelW = Vec3::zero();
        if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
        const RigidBody& rb = *b.rb;
        btVector3 v = body.getLinearVelocity() + ToBt(accelV) * body.getLinearFactor();
        btVector3 w = body.getAngularVelocity() + ToBt(accelW) * body.getAngularFactor();
        if (rb.drag() > 0) v /= 1.0f + rb.drag() * dt;
        if (rb.angularDrag() > 0) w /= 1.0f + rb.angularDrag() * dt;
        const float limit = rb.maxAngularVelocity();
        if (std::isfinite(limit) && w.length2() > limit * limit) w *= limit / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
}

void WorldState::BeginSubstep(int index, float h) {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        btRigidBody& body = *b.body;
        b.preV = FromBt(body.getLinearVelocity());
        b.preW = FromBt(body.getAngularVelocity());
        if (body.isKinematicObject()) {
            if (!b.moveTarget) continue;
            body.activate(true);
            // A swept kinematic move covers the step evenly, so Bullet sees its true speed in every substep.
            const float t = static_cast<float>(index + 1) / PhysicsWorld::kSubSteps;
            const Vec3 p = Vec3::LerpUnclamped(b.moveFromPos, b.moveToPos, t);
            const Quat q = Quat::Slerp(b.moveFromRot, b.moveToRot, t);
            body.setWorldTransform(ToBt(p, q) * Offset(b.com));
            b.moved = true;
            if (index + 1 == PhysicsWorld::kSubSteps) b.moveTarget = false;
            continue;
        }
        if (!body.isActive()) continue;
        if (!(b.force == Vec3::zero())) body.applyCentralForce(ToBt(b.force));
        if (!(b.torque == Vec3::zero())) body.applyTorque(ToBt(b.torque));
    }
}

} // namespace wc::bullet
