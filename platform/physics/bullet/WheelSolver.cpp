// The ray-suspended wheel, once a substep. Suspension: the body's share of weight on the wheel plus spring
// and damper around the rest position. Tyre: the impulse that would stop the contact patch sliding this
// substep (longitudinally against the wheel's spin, sideways against the body), capped by the load times
// the friction curve; a patch that needs more than the peak grip skids with the curve's value at its
// sliding speed. Impulses go to the body at once, wheel by wheel, so the wheels share out the correction.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/PhysicsSettings.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

btVector3 PointVelocity(const btRigidBody* b, const btVector3& p) {
    return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

} // namespace

void WorldState::WakeForWheelInputs() {
    // Only a change between steps wakes a body: code that writes the same torque every frame, or sets a
    // brake and takes it back within the frame, leaves a parked car asleep.
    for (auto& wp : wheels_) {
        WheelState& w = *wp;
        const WheelCollider& c = *w.wheel;
        if (c.motorTorque() == w.motorTorque && c.brakeTorque() == w.brakeTorque && c.steerAngle() == w.steerAngle) continue;
        w.motorTorque = c.motorTorque();
        w.brakeTorque = c.brakeTorque();
        w.steerAngle = c.steerAngle();
        if (w.body) Wake(*w.body);
    }
}

void WorldState::UpdateWheels(float h) {
    movingListed_ = false;
    const float gravity = PhysicsSettings::Get().gravity.magnitude();
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (b.wheels.empty()) continue;
        const bool driven = !b.body->isStaticOrKinematicObject() && b.body->isActive();
        const btTransform pose = driven ? b.ObjectPose() : btTransform::getIdentity();
        for (WheelState* w : b.wheels) {
            if (driven && w->wheel->isActivated()) {
                UpdateWheel(*w, pose, h, gravity);
            } else {
                // Off the simulation (asleep, kinematic): the wheel keeps its last pose and stops spinning.
                w->omega = 0;
            }
        }
    }
}

void WorldState::UpdateWheel(WheelState& w, const btTransform& bodyPose, float h, float gravity) {
    const WheelCollider& wheel = *w.wheel;
    BodyState& b = *w.body;
    btRigidBody& body = *b.body;
    const btTransform frame = bodyPose * w.local;
    const btVector3 up = frame.getBasis().getColumn(1);
    const btVector3 down = -up;
    const btVector3 hardPoint = frame * ToBt(wheel.center());
    const float radius = std::max(wheel.radius(), 0.01f);
    const float travel = std::max(wheel.suspensionDistance(), 0.0f);
    const float inertia = std::max(0.5f * wheel.mass() * radius * radius, 1e-4f);

    QueryFilter filter;
    filter.layerMask = static_cast<int>(PhysicsSettings::Get().matrix[wheel.gameObject().layer & 31]);
    filter.hitTriggers = false;
    filter.ignoreBody = &b;
    RaycastHit ray;
    ColliderState* groundState = nullptr;
    const bool hit = Raycast(FromBt(hardPoint), FromBt(down), travel + radius, filter, ray, &groundState, &w.reach);

    // Motor and brake act on the spin whatever the ground does.
    w.omega += wheel.motorTorque() / inertia * h;
    w.omega -= w.omega * std::clamp(wheel.wheelDampingRate() * h / inertia, 0.0f, 1.0f);
    auto brake = [&] {
        const float stop = std::max(wheel.brakeTorque(), 0.0f) / inertia * h;
        w.omega = std::fabs(w.omega) <= stop ? 0.0f : w.omega - std::copysign(stop, w.omega);
    };

    if (!hit) {
        brake();
        w.grounded = false;
        w.suspensionLength = travel;
        w.hit = WheelHit{};
        w.ground = nullptr;
        w.spin += w.omega * h;
        return;
    }

    const btVector3 point = ToBt(ray.point);
    const btVector3 normal = ToBt(ray.normal);
    btRigidBody* ground = ray.rigidbody && groundState && groundState->body ? groundState->body->body.get() : nullptr;
    if (ground && ground->isStaticOrKinematicObject() && !ground->isKinematicObject()) ground = nullptr;
    w.suspensionLength = std::clamp(ray.distance - radius, 0.0f, travel);
    const float compression = travel - w.suspensionLength;

    // Suspension: weight share at rest, spring around the rest position, damper on the closing speed.
    const btVector3 rel = PointVelocity(&body, hardPoint) - PointVelocity(ground, point);
    const float closing = rel.dot(down);
    const JointSpring spring = wheel.suspensionSpring();
    const float rest = std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel;
    const float weight = wheel.sprungMass() * gravity;
    const float load = std::max(0.0f, weight + spring.spring * (compression - rest) + spring.damper * closing);
    const btVector3 comPos = body.getCenterOfMassPosition();
    body.applyImpulse(up * (load * h), point - comPos);
    if (ground) ground->applyImpulse(-up * (load * h), point - ground->getCenterOfMassPosition());

    // Tyre frame on the ground plane.
    // The steered basis's third column alone, worked out as Bullet's matrix product works out that column.
    const btMatrix3x3 steer(btQuaternion(btVector3(0, 1, 0), wheel.steerAngle() * kDegToRad));
    const btMatrix3x3& basis = frame.getBasis();
    btVector3 forward(steer.tdotz(basis[0]), steer.tdotz(basis[1]), steer.tdotz(basis[2]));
    forward = (forward - normal * forward.dot(normal));
    if (forward.length2() < 1e-8f) forward = frame.getBasis().getColumn(2);
    forward.normalize();
    const btVector3 side = normal.cross(forward).normalized();

    const btVector3 patch = PointVelocity(&body, point) - PointVelocity(ground, point);
    const float vLong = patch.dot(forward);
    const float vSide = patch.dot(side);
    const float slip = w.omega * radius - vLong;

    // Longitudinal: what stops the patch sliding, shared between wheel spin and body.
    const float bodyInvLong = body.computeImpulseDenominator(point, forward);
    const float wheelInvLong = radius * radius / inertia;
    float jLong = slip / (bodyInvLong + wheelInvLong);
    const WheelFrictionCurve fwd = wheel.forwardFriction();
    const float peakLong = fwd.extremumValue * fwd.stiffness * load * h;
    if (std::fabs(jLong) > peakLong) jLong = std::copysign(fwd.Evaluate(slip) * load * h, jLong);

    // Sideways: what stops the body sliding across the wheel.
    const float bodyInvSide = body.computeImpulseDenominator(point, side);
    float jSide = bodyInvSide > 0 ? -vSide / bodyInvSide : 0.0f;
    const WheelFrictionCurve lat = wheel.sidewaysFriction();
    const float peakSide = lat.extremumValue * lat.stiffness * load * h;
    if (std::fabs(jSide) > peakSide) jSide = std::copysign(lat.Evaluate(vSide) * load * h, jSide);

    // One patch, one grip: the two directions share the friction ellipse.
    if (peakLong > 0 && peakSide > 0) {
        const float e = std::hypot(jLong / peakLong, jSide / peakSide);
        if (e > 1) {
            jLong /= e;
            jSide /= e;
        }
    }
    const btVector3 impulse = forward * jLong + side * jSide;
    body.applyImpulse(impulse, point - comPos);
    if (ground) ground->applyImpulse(-impulse, point - ground->getCenterOfMassPosition());
    w.omega -= jLong * radius / inertia;
    brake();
    // Past the curve's asymptote more wheelspin changes no force, so a driven wheel spins no faster than
    // that: it keeps its skid while the motor pushes and grips again as soon as it eases off.
    const float maxSlip = std::max(fwd.asymptoteSlip, fwd.extremumSlip);
    if (wheel.motorTorque() > 0) w.omega = std::min(w.omega, std::max((vLong + maxSlip) / radius, 0.0f));
    else if (wheel.motorTorque() < 0) w.omega = std::max(w.omega, std::min((vLong - maxSlip) / radius, 0.0f));
    w.spin = std::fmod(w.spin + w.omega * h, 2.0f * std::numbers::pi_v<float>);

    w.grounded = true;
    w.ground = ray.collider;
    w.hit.point = ray.point;
    w.hit.normal = ray.normal;
    w.hit.forwardDir = FromBt(forward);
    w.hit.sidewaysDir = FromBt(side);
    w.hit.force = load;
    w.hit.forwardSlip = slip;
    w.hit.sidewaysSlip = vSide;
    w.hit.collider = ray.collider;
}

} // namespace wc::bullet
