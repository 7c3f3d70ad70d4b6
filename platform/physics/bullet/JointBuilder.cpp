// Six-axis joints on Bullet's generic spring constraint. Locked, limited and free axes, and drives with an
// unbounded force, are Bullet rows; soft linear limits and force-capped drives are forces the adapter
// applies every substep, since Bullet's rows carry neither.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Bullet's Euler decomposition locks at 90 degrees about Y.
constexpr float kMaxSwingDeg = 89.0f;
// The share of a row's position error that Bullet aims to remove per substep: at 0.8, an error of
// 10 mm shrinks to about 2 mm, then 0.4 mm.
constexpr float kStopErp = 0.8f;

// Builds the joint's orthonormal frame with the axes as matrix columns, so column 0 is the joint's
// X. The part of secondary along x is taken out: axis (1, 0, 0) with secondary (1, 1, 0) gives y =
// (0, 1, 0) and z = (0, 0, 1). A zero axis falls back to right.
btMatrix3x3 Basis(Vec3 axis, Vec3 secondary) {
    Vec3 x = axis.normalized();
    if (x == Vec3::zero()) x = Vec3::right();
    Vec3 y = (secondary - x * Vec3::Dot(x, secondary)).normalized();
    if (y == Vec3::zero()) {
        // The secondary axis was zero or parallel to x, so another helper is crossed with x. Up
        // serves unless x is itself nearly vertical, where that product would shrink towards zero.
        // For x = right this ends with y = up.
        y = Vec3::Cross(std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::forward(), x).normalized();
        y = Vec3::Cross(x, y).normalized();
    }
    const Vec3 z = Vec3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Undoes Vec3::Scale when an anchor is written back. A zero scale leaves that component undivided,
// so 6 / 2 gives 3 and 6 / 0 gives 6 rather than infinity.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    auto d = [](float p, float q) { return q == 0 ? p : p / q; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

// A finite maximumForce is what rules out a Bullet spring; an active drive with an infinite one
// stays a Bullet row.
bool ExplicitDrive(const JointDrive& d) { return d.active() && std::isfinite(d.maximumForce); }

// Bullet's own rule for springs it can sample: no faster than a quarter turn of the oscillation per step,
// and no more damping than stops the lighter side in one step.
void LimitSpring(float mass, float h, float& k, float& c) {
    // Callers pass zero when neither side can move; the spring is then left as it is, which also
    // avoids dividing by that mass.
    if (mass <= 0 || !std::isfinite(mass)) return;
    // The new k puts the rate exactly on the bound. With mass 2, h = 0.01 and k = 50000, the rate
    // times h is about 1.58, so k drops to 2 / (16 * 0.0001) = 1250, where it is 0.25. Damping is
    // capped at 2 / 0.01 = 200.
    if (std::sqrt(k / mass) * h > 0.25f) k = mass / (16.0f * h * h);
    if (c * h > mass) c = mass / h;
}

// Includes the turning that a push away from the centre of mass causes, so a body counts as
// lighter there than its plain mass. A body of infinite mass adds nothing.
float InvMassAlong(const btRigidBody& b, const btVector3& point, const btVector3& dir) {
    return b.getInvMass() > 0 ? b.computeImpulseDenominator(point, dir) : 0.0f;
}

} // namespace

// Takes the bodies' current transforms as the joint's rest pose: both frames get the same world
// rotation now, so angles are measured from here. The frames are relative to the transforms, not
// the centres of mass, and have scale already multiplied in, as a body's pose carries none.
void WorldState::RebaseJoint(JointState& js) {
    ConfigurableJoint& j = *js.joint;
    const Transform& own = j.transform();
    const Vec3 ownScale = own.lossyScale();
    js.frameOwn = btTransform(Basis(j.axis_, j.secondaryAxis_), ToBt(Vec3::Scale(j.anchor_, ownScale)));
    const btTransform world = ToBt(own.position(), own.rotation()) * js.frameOwn;
    if (RigidBody* cb = j.connectedBody_.get()) {
        const Transform& ct = cb->transform();
        const Vec3 scale = ct.lossyScale();
        const btTransform rel = ToBt(ct.position(), ct.rotation()).inverse() * world;
        if (j.autoConfigureConnectedAnchor_) {
            js.frameConnected = rel;
            // Stored back in the connected object's scaled space: an offset of (4, 0, 0) under a
            // scale of 2 becomes an anchor of (2, 0, 0).
            j.connectedAnchor_ = SafeDivide(FromBt(rel.getOrigin()), scale);
        } else {
            // A given anchor moves just the origin. If it lies away from the own anchor, the joint
            // starts with a linear error to pull in.
            js.frameConnected = btTransform(rel.getBasis(), ToBt(Vec3::Scale(j.connectedAnchor_, scale)));
        }
    } else if (j.autoConfigureConnectedAnchor_) {
        js.frameConnected = world;
        j.connectedAnchor_ = FromBt(world.getOrigin());
    } else {
        js.frameConnected = btTransform(world.getBasis(), ToBt(j.connectedAnchor_));
    }
    RefreshJointFrames(js);
}

// The release comes first, so the refresh at the end of RebaseJoint finds no constraint and
// returns. The joint then waits in pendingJoints_, listed once however often it is rebuilt.
void WorldState::RebuildJoint(JointState& js) {
    ReleaseJoint(js);
    RebaseJoint(js);
    if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &js) == pendingJoints_.end()) pendingJoints_.push_back(&js);
}

void WorldState::RefreshJointFrames(JointState& js) {
    if (!js.constraint) return;
    // Bullet's frames start at the centre of mass, so it is subtracted: an anchor at (0, 3, 0)
    // with the centre at (0, 1, 0) becomes (0, 2, 0). Frame A belongs to the connected body, or to
    // the world when there is none; frame B is the joint's own body.
    const btTransform a = js.connected ? Offset(-js.connected->com) * js.frameConnected : js.frameConnected;
    const btTransform b = Offset(-js.own->com) * js.frameOwn;
    // Code that re-aims a joint every step to where it already is changes nothing, and wakes nothing.
    if (a == js.constraint->getFrameOffsetA() && b == js.constraint->getFrameOffsetB()) return;
    js.constraint->setFrames(a, b);
    Wake(*js.own);
    if (js.connected) Wake(*js.connected);
}

// Turns a waiting joint into a Bullet constraint once its bodies have states. An early return
// leaves the joint without a constraint, so it can be tried again.
void WorldState::ResolveJoint(JointState& js) {
    ConfigurableJoint& j = *js.joint;
    RigidBody* ownRb = j.GetComponent<RigidBody>();
    if (!ownRb || !ownRb->state_) return;  // waits for its own body
    RigidBody* cb = j.connectedBody_.get();
    if (cb && !cb->state_) return;         // waits for the connected body to become active
    if (cb == ownRb) {
        Log::Error(j.gameObject().path() + ": a joint cannot connect a body to itself");
        return;
    }
    js.own = ownRb->state_;
    js.connected = cb ? cb->state_ : nullptr;
    const btTransform frameB = Offset(-js.own->com) * js.frameOwn;
    if (js.connected) {
        const btTransform frameA = Offset(-js.connected->com) * js.frameConnected;
        // The connected body goes in as A and the own body as B; the offsets, signs and forces
        // elsewhere rely on this order. RO_XYZ matches the matrixToEulerXYZ used for the drive
        // targets.
        js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*js.connected->body, *js.own->body, frameA,
                                                                          frameB, RO_XYZ);
        js.connected->joints.push_back(&js);
    } else {
        js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*js.own->body, frameB, RO_XYZ);
        // The one-body constructor derives frame A from where the body is now. Setting the stored
        // world frame keeps the anchor from RebaseJoint even if the body has moved since.
        js.constraint->setFrames(js.frameConnected, frameB);
    }
    js.own->joints.push_back(&js);
    // Needs js.own and js.constraint set, since it returns without a constraint and wakes the own
    // body. Bullet's second argument below means "disable collisions", hence the negation.
    ConfigureJoint(js);
    world_.addConstraint(js.constraint.get(), !j.enableCollision_);
    js.pending = false;
    Wake(*js.own);
    if (js.connected) Wake(*js.connected);
}

// Can be called on a joint that was never resolved or is already released, as null members are
// skipped. The constraint leaves the world before it is destroyed, because the world holds a plain
// pointer to it.
void WorldState::ReleaseJoint(JointState& js) {
    if (js.constraint) {
        world_.removeConstraint(js.constraint.get());
        js.constraint.reset();
    }
    for (BodyState* b : {js.own, js.connected}) {
        if (!b) continue;
        std::erase(b->joints, &js);
        // A sleeping body that the joint held up would otherwise hang in place.
        Wake(*b);
    }
    js.own = nullptr;
    js.connected = nullptr;
    js.pending = true;
}

void WorldState::ConfigureJoint(JointState& js) {
    if (!js.constraint) return;
    const ConfigurableJoint& j = *js.joint;
    btGeneric6DofSpring2Constraint& c = *js.constraint;
    // Worked out afresh here, so ApplyJointForces can pass over joints that run on Bullet's rows
    // alone.
    js.explicitForces = false;
    // Locked and limited axes correct most of their error each substep, so a heavy pull or a spinning
    // chassis leaves well under a millimetre of play.
    for (int axis = 0; axis < 6; ++axis) c.setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, axis);
    const bool softLinear = j.linearLimitSpring_.spring > 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float l = std::fabs(j.linearLimit_.limit);
        switch (j.motion_[axis]) {
        case ConfigurableJointMotion::Locked: c.setLimit(axis, 0, 0); break;
        case ConfigurableJointMotion::Limited:
            if (softLinear) {
                // A low limit above the high one frees the axis in Bullet, and equal ones lock it.
                // The row is freed here because ApplyJointForces supplies the springy stop.
                c.setLimit(axis, 1, -1);
                js.explicitForces = true;
            } else {
                c.setLimit(axis, -l, l);
            }
            break;
        case ConfigurableJointMotion::Free: c.setLimit(axis, 1, -1); break;
        }
    }
    // Bullet measures angles the other way round (connected relative to own), so limits and targets
    // change sign on their way in.
    auto angular = [&](int axis, float lowDeg, float highDeg) {
        switch (j.motion_[axis]) {
        case ConfigurableJointMotion::Locked: c.setLimit(axis, 0, 0); break;
        // Negating also swaps the ends: -30 to 60 degrees becomes -60 to 30.
        case ConfigurableJointMotion::Limited: c.setLimit(axis, -highDeg * kDegToRad, -lowDeg * kDegToRad); break;
        case ConfigurableJointMotion::Free: c.setLimit(axis, 1, -1); break;
        }
    };
    // Sorted because reversed limits would come out with low above high, which Bullet reads as a
    // free axis.
    angular(3, std::min(j.lowAngularXLimit_.limit, j.highAngularXLimit_.limit),
            std::max(j.lowAngularXLimit_.limit, j.highAngularXLimit_.limit));
    // The sign of a swing limit is ignored and its size capped, so 120 degrees gives a range of
    // -89 to 89.
    const float y = std::min(std::fabs(j.angularYLimit_.limit), kMaxSwingDeg);
    const float z = std::min(std::fabs(j.angularZLimit_.limit), kMaxSwingDeg);
    angular(4, -y, y);
    angular(5, -z, z);

    // Angular drive targets, as Bullet's X-Y-Z angles of the target rotation.
    btVector3 targetAngles(0, 0, 0);
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j.targetRotation_)), targetAngles);
    for (int axis = 0; axis < 6; ++axis) {
        // The three linear axes and the twist have a drive each; both swing axes share drive_[4].
        const JointDrive& d = j.drive_[axis < 4 ? axis : 4];
        const bool bullet = d.active() && !ExplicitDrive(d);
        if (ExplicitDrive(d)) js.explicitForces = true;
        c.enableSpring(axis, bullet);
        if (!bullet) continue;
        // The last argument lets Bullet lower a stiffness or damping too strong for the step, the
        // counterpart of LimitSpring.
        c.setStiffness(axis, d.positionSpring, true);
        c.setDamping(axis, d.positionDamper, true);
        c.setEquilibriumPoint(axis, axis < 3 ? j.targetPosition_[axis] : -targetAngles[axis - 3]);
    }
    Wake(*js.own);
    if (js.connected) Wake(*js.connected);
}

// Takes h as the substep's length in seconds, since each force becomes an impulse of force times
// h. Call it before the solver's step so that the rows can react to these impulses.
void WorldState::ApplyJointForces(float h) {
    for (auto& jp : joints_) {
        JointState& js = *jp;
        if (!js.explicitForces || !js.constraint) continue;
        const ConfigurableJoint& j = *js.joint;
        btRigidBody& own = *js.own->body;
        btRigidBody* other = js.connected ? js.connected->body.get() : nullptr;
        // Bodies at rest stay asleep: a joint is worked on if at least one side is awake.
        if (!own.isActive() && !(other && other->isActive())) continue;
        btGeneric6DofSpring2Constraint& c = *js.constraint;
        // The pivots, offsets and angles read below are cached in the constraint and would be out
        // of date without this.
        c.calculateTransforms();
        const btVector3 pOther = c.getCalculatedTransformA().getOrigin();
        const btVector3 pOwn = c.getCalculatedTransformB().getOrigin();
        const btVector3 comOwn = own.getCenterOfMassPosition();
        auto pointVelocity = [](const btRigidBody* b, const btVector3& p) {
            return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        };
        // Equal and opposite impulses, each at its own side's pivot. With no connected body the
        // world takes the reaction.
        auto push = [&](const btVector3& impulse) {
            own.applyImpulse(impulse, pOwn - comOwn);
            if (other) other->applyImpulse(-impulse, pOther - other->getCenterOfMassPosition());
        };
        for (int axis = 0; axis < 3; ++axis) {
            const btVector3 dir = c.getCalculatedTransformA().getBasis().getColumn(axis);
            const float x = c.getRelativePivotPosition(axis);
            // Speed of the own pivot relative to the other along this axis, in the same sense as
            // x. It is read again for each axis, so pushes already given on earlier axes count.
            const float v = (pointVelocity(&own, pOwn) - pointVelocity(other, pOther)).dot(dir);
            const float invMass = InvMassAlong(own, pOwn, dir) + (other ? InvMassAlong(*other, pOther, dir) : 0.0f);
            // The mass the spring feels with both sides yielding: inverse masses of 0.5 and 0.5
            // give 1.
            const float mass = invMass > 0 ? 1.0f / invMass : 0.0f;
            float force = 0;
            if (j.motion_[axis] == ConfigurableJointMotion::Limited && j.linearLimitSpring_.spring > 0) {
                const float l = std::fabs(j.linearLimit_.limit);
                // The signed distance past the limit: with l = 0.1, an x of 0.15 gives 0.05, -0.15
                // gives -0.05, and anything between the limits gives 0.
                const float over = x > l ? x - l : (x < -l ? x + l : 0.0f);
                if (over != 0) {
                    float k = j.linearLimitSpring_.spring, d = j.linearLimitSpring_.damper;
                    LimitSpring(mass, h, k, d);
                    force += -k * over - d * v;
                }
            }
            const JointDrive& drive = j.drive_[axis];
            if (ExplicitDrive(drive) && j.motion_[axis] != ConfigurableJointMotion::Locked) {
                float k = drive.positionSpring, d = drive.positionDamper;
                LimitSpring(mass, h, k, d);
                const float f = k * (j.targetPosition_[axis] - x) - d * v;
                // The cap covers the drive's spring and damper together, but not the soft limit's
                // force: k = 1000 at 0.3 from the target asks for 300 and gets 100 if that is the
                // maximum.
                force += std::clamp(f, -drive.maximumForce, drive.maximumForce);
            }
            if (force != 0) push(dir * (force * h));
        }
        const JointDrive& twist = j.drive_[3];
        if (ExplicitDrive(twist) && j.motion_[3] != ConfigurableJointMotion::Locked) {
            const btVector3 axis = c.getAxis(0);
            btVector3 target(0, 0, 0);
            btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j.targetRotation_)), target);
            const float w = (own.getAngularVelocity() - (other ? other->getAngularVelocity() : btVector3(0, 0, 0))).dot(axis);
            // The angular counterpart of the inverse mass above; its inverse stands in for mass in
            // LimitSpring.
            const float invI = (own.getInvInertiaTensorWorld() * axis).dot(axis) +
                               (other ? (other->getInvInertiaTensorWorld() * axis).dot(axis) : 0.0f);
            float k = twist.positionSpring, d = twist.positionDamper;
            LimitSpring(invI > 0 ? 1.0f / invI : 0.0f, h, k, d);
            // The same change of sign as in ConfigureJoint, so a capped twist drive settles at the
            // angle an uncapped one would.
            const float twistAngle = -c.getAngle(0);
            const float torque = std::clamp(k * (target.x() - twistAngle) - d * w, -twist.maximumForce, twist.maximumForce);
            own.applyTorqueImpulse(axis * (torque * h));
            if (other) other->applyTorqueImpulse(-axis * (torque * h));
        }
    }
}

} // namespace wc::bullet
