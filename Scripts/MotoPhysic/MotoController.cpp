#include "Scripts/MotoPhysic/MotoController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Scripts/MotoPhysic/AxisSmoothing.h"
#include "Scripts/MotoPhysic/GearBand.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoSound.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Easing.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RayRegion.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace wc {

WC_REGISTER_COMPONENT(MotoController)

namespace {

// Every step starts from a very strong hold of the chassis's rotation; the wheelie blocks loosen it.
constexpr float kHoldAngularDamping = 1000;
// Linear damping: barely any while the rider asks for drive, a firm roll-out at walking pace, a stop below it.
constexpr float kDriveLinearDamping = 0.1f;
constexpr float kRollOutLinearDamping = 2;
constexpr float kStopLinearDamping = 20;
constexpr float kRollOutMaxKmh = 10;
constexpr float kStopMaxKmh = 1;
constexpr float kKmhPerMs = 3.6f;
// A change of the chassis's own velocity this large (squared, (m/s)^2) in one step, at a shown speed
// above kCrashMinSpeed, is a crash.
constexpr float kCrashDeltaSqr = 20;
constexpr float kCrashMinSpeed = 10;
constexpr float kWallCrashKmh = 15;
constexpr float kReversingMs = 0.1f;
constexpr float kGearChangeTime = 0.22f;
// Rays: sideways damping applies to a wheel near the ground, the airborne test looks 1.5 below a point
// 1 above the root.
constexpr float kSideDampRayMax = 0.8f;
constexpr float kAirborneRayLift = 1;
constexpr float kAirborneHeight = 1.5f;
// Every ray of a step but the airborne test's endless one starts and ends within this of the root (m), so
// they test only what lies that near (the endless one still searches the world).
constexpr Vec3 kRayRegionHalfSize{3, 3, 3};
// A bike nobody rides that has come to rest more than 60 degrees from upright (stood on its tail by a
// wheelie taken over the top) is stood back on its wheels after a second: the written roll would
// otherwise hold it balanced on its rear tyre for good, where nobody can get back on.
constexpr float kOverUprightCos = 0.5f;
constexpr float kOverRestMs = 0.5f;
constexpr float kOverSeconds = 1;
constexpr float kStandUpLift = 0.05f;
// Side stand and steering animation.
constexpr float kSideStandLean = 12;
constexpr float kSideStandMaxSpeed = 0.06f;
constexpr float kSideStandRate = 3;
// Within this many degrees of its stand lean a parked bike counts as settled.
constexpr float kSettledStandLean = 0.01f;
constexpr float kLeanFadeSpeed = 0.2f;
constexpr float kReverseLeanFactor = -0.6f;
constexpr float kBarsWheelieRate = 6;
constexpr float kBarsSteerRate = 5;
constexpr float kBarsSteerScale = 1.5f;
// The bike's rays look for the ground: they skip trigger volumes (the bike's own reach and scrape
// triggers among them) and the bike's bodies, which sit on the layer default queries leave out.
constexpr QueryTriggerInteraction kGroundOnly = QueryTriggerInteraction::Ignore;

} // namespace

void MotoController::Reflect(Reflector& r) {
    r.Field("engineSettings", engineSettings);
    r.Field("motoGeometry", motoGeometry);
    r.Field("wheelFrictionSettings", wheelFrictionSettings);
    r.Field("steerAngle", steerAngle);
    r.Field("steerControls", steerControls);
    r.Field("leanCurve", leanCurve);
    r.Field("maxAnle", maxAnle);
    r.Field("axisAngle", axisAngle);
    r.Field("centerOfMassOffset", centerOfMassOffset);
    r.Field("RotationAxis", RotationAxis);
    r.Field("configMR", configMR);
    r.Field("wheelieInclination", wheelieInclination);
    r.Field("Controles", Controles);
    r.Field("isReversing", isReversing);
    r.Field("isAirborne", isAirborne);
    r.Field("isRaw", isRaw);
    r.Field("puxando", puxando);
    r.Field("wheelieInput", wheelieInput);
    r.Field("changeGear", changeGear);
    r.Field("isOnWheelie", isOnWheelie);
    r.Field("RaycastRL", RaycastRL);
    r.Field("RL", RL);
    r.Field("Dormiu", Dormiu);
    r.Field("inMoto", inMoto);
    r.Field("statusEngine", statusEngine);
    r.Field("turnLeanAmount", turnLeanAmount);
    r.Field("customSteerAxis", customSteerAxis);
    r.Field("customLeanAxis", customLeanAxis);
    r.Field("customAccelerationAxis", customAccelerationAxis);
    r.Field("rawCustomAccelerationAxis", rawCustomAccelerationAxis);
    r.Field("pickUpSpeed", pickUpSpeed);
    r.Field("wheeliePower", wheeliePower);
    r.Field("ang2", ang2);
    r.Field("rb", rb);
    r.Field("fWheelRb", fWheelRb);
    r.Field("secondaryFWheelRb", secondaryFWheelRb);
    r.Field("rWheelRb", rWheelRb);
    r.Field("lastVelocity", lastVelocity);
    r.Field("deceleration", deceleration);
    r.Field("lastDeceleration", lastDeceleration);
    r.Field("speed", speed);
    r.Field("currentTopSpeed", currentTopSpeed);
    r.Field("wheelieAngleGuidao", wheelieAngleGuidao);
    r.Field("steerAxis", steerAxis);
    r.Field("currGear", currGear);
    r.Op("ToggleEngine", &MotoController::ToggleEngine);
}

void MotoController::Awake() {
    // A bike always stands upright, whatever tilt the template or the spawn point gave it.
    const Vec3 e = transform().eulerAngles();
    transform().SetEulerAngles({0, e.y, 0});
}

void MotoController::Start() {
    rb = GetComponent<RigidBody>();
    Controles = MobileController::instance;
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    rb->SetMaxAngularVelocity(kUnlimited);
    fWheelRb = motoGeometry.fPhysicsWheel->GetComponent<RigidBody>();
    fWheelRb->SetMaxAngularVelocity(kUnlimited);
    rWheelRb = motoGeometry.rPhysicsWheel->GetComponent<RigidBody>();
    rWheelRb->SetMaxAngularVelocity(kUnlimited);
    fPhysicsWheelConfigJoint = motoGeometry.fPhysicsWheel->GetComponent<ConfigurableJoint>();
    if (!Controles) {
        // Without the touch hub the bike has no buttons to read: a scene set-up error, stated plainly.
        Log::Error("MotoController em " + gameObject().path() + ": nenhum MobileController na cena; a moto fica parada");
        SetEnabled(false);
    }
}

void MotoController::FixedUpdate() {
    // A parked bike settled on its stand has nothing left to animate or hold: leaving its pose alone
    // lets its bodies fall asleep, so a street of parked bikes costs next to nothing.
    if (!inMoto && rb->isKinematic() && std::abs(inclinable - kSideStandLean) < kSettledStandLean) return;
    const RayRegion near(transform().position(), kRayRegionHalfSize);
    const float dt = Time::deltaTime();
    const Vec3 v = rb->velocity();
    const Vec3 forward = transform().forward();

    // 1-3: speeds, reversing, and the strong hold the wheelie blocks may loosen.
    speed = std::trunc(v.magnitude() * multiplier);
    magnitude = v.magnitude();
    isReversing = transform().InverseTransformDirection(v).z < -kReversingMs;
    targetAngularDamping = kHoldAngularDamping;

    // 4-6: animation, then the front wheel aimed and its joint re-based on the aimed axle.
    AnimateMoto();
    const Vec3 e = transform().eulerAngles();
    motoGeometry.fPhysicsWheel->transform().SetRotation(
        Quat::Euler(e.x, e.y + steerAngle.Evaluate(magnitude) * customSteerAxis, 0));
    fPhysicsWheelConfigJoint->SetAxis(Vec3::right());

    // 7: linear damping.
    if (rawCustomAccelerationAxis != 0 || Controles->wheelie->isPressed) {
        rb->SetDrag(kDriveLinearDamping);
    } else {
        const float kmh = magnitude * kKmhPerMs;
        if (kmh > kStopMaxKmh && kmh < kRollOutMaxKmh) rb->SetDrag(kRollOutLinearDamping);
        else if (kmh <= kStopMaxKmh) rb->SetDrag(kStopLinearDamping);
    }

    // 8: parked, or mounted with the engine off.
    if (!inMoto || !statusEngine) {
        if (!inMoto) StandUpIfOver(dt);
        // The hub's buttons drive the ridden vehicle: a bike nobody sits on parks whatever the thumbs do.
        const bool thumbsOn = inMoto && (Controles->forward->isPressed || Controles->wheelie->isPressed);
        if (speed < 0.6f && speed > -0.1f && IsGrounded() && !thumbsOn) {
            rb->SetKinematic(true);
            rb->SetAngularDrag(targetAngularDamping);
            fWheelRb->SetKinematic(true);
        }
        return;
    }

    // 9: crash.
    const Vec3 local = transform().InverseTransformDirection(rb->velocity());
    const Vec3 change = PrevVelocity - local;
    PrevVelocity = local;
    if (change.sqrMagnitude() > kCrashDeltaSqr && speed > kCrashMinSpeed) {
        if (ThirdPersonController* rider = ThirdPersonController::instance.get()) rider->ActiveRagdollOnColision();
        return;
    }

    // 10-13: gears, read-out, centre of mass.
    Gear();
    steerControls = {1, 1};
    WheelieReadoutAndPayout(dt);
    // Going straight the mass sits ahead of its base, most at the bottom of a gear band, so the front
    // stays planted under the strongest pull; any steering brings it back.
    const float shift = customSteerAxis == 0 ? 0.5f - (engineSettings.gearRatio - 1) * 0.5f : 0.0f;
    rb->SetCenterOfMass(centerOfMassOffset + Vec3{0, 0, shift});
    prevGear = currGear;

    // 14-16: drive, reverse push, brake. Only the throttle's sign counts.
    if (rawCustomAccelerationAxis > 0 && !isAirborne)
        rb->AddForce(forward * engineSettings.accelerationCurve.Evaluate(engineSettings.gearRatio));
    if (magnitude < engineSettings.reversingSpeed && rawCustomAccelerationAxis < 0 && !isAirborne)
        rb->AddForce(-forward * engineSettings.accelerationCurve.Evaluate(customAccelerationAxis) * 0.5f);
    if (rawCustomAccelerationAxis < 0 && !isReversing && !isAirborne)
        rb->AddForce(-forward * engineSettings.accelerationCurve.Evaluate(customAccelerationAxis) * 2.0f);

    // 17-19: friction.
    wheelFrictionSettings.fPhysicMaterial->staticFriction = wheelFrictionSettings.fFriction.x;
    wheelFrictionSettings.fPhysicMaterial->dynamicFriction = wheelFrictionSettings.fFriction.y;
    wheelFrictionSettings.rPhysicMaterial->staticFriction = wheelFrictionSettings.rFriction.x;
    wheelFrictionSettings.rPhysicMaterial->dynamicFriction = wheelFrictionSettings.rFriction.y;
    SideSpeedDamping(*motoGeometry.fPhysicsWheel, *fWheelRb, wheelFrictionSettings.fFriction);
    SideSpeedDamping(*motoGeometry.rPhysicsWheel, *rWheelRb, wheelFrictionSettings.rFriction);

    // 20: airborne; over a void the last answer stands. Ground within reach settles it with a short ray;
    // only a bike off the ground looks all the way down.
    const Vec3 airborneFrom = transform().position() + Vec3{0, kAirborneRayLift, 0};
    RaycastHit below;
    if (Physics::Raycast(airborneFrom, Vec3::down(), kAirborneHeight, Physics::DefaultRaycastLayers, kGroundOnly))
        isAirborne = false;
    else if (Physics::Raycast(airborneFrom, Vec3::down(), below, std::numeric_limits<float>::infinity(),
                              Physics::DefaultRaycastLayers, kGroundOnly))
        isAirborne = below.distance > kAirborneHeight;

    // 21-23: wheelie.
    WheelieTorques(dt);
    WheelieYaw(dt);
    HighWheelieTest();

    // 24: parking hold.
    if (Controles->forward->isPressed || Controles->wheelie->isPressed || Controles->backward->isPressed) {
        rb->SetKinematic(false);
        fWheelRb->SetKinematic(false);
    } else if (speed < 0.1f && IsGrounded()) {
        rb->SetKinematic(true);
        fWheelRb->SetKinematic(true);
    }

    // 25-26.
    Stoppie();
    rb->SetAngularDrag(targetAngularDamping);
}

void MotoController::StandUpIfOver(float dt) {
    const bool over = transform().up().y < kOverUprightCos && magnitude < kOverRestMs;
    overSeconds = over ? overSeconds + dt : 0;
    if (overSeconds < kOverSeconds) return;
    overSeconds = 0;
    const Vec3 f = transform().forward();
    const float yaw = static_cast<float>(std::atan2(f.x, f.z) * Vec3::kRadToDeg);
    transform().SetPositionAndRotation(transform().position() + Vec3{0, kStandUpLift, 0}, Quat::Euler(0, yaw, 0));
    for (RigidBody* body : {rb.get(), fWheelRb.get(), rWheelRb.get()}) {
        body->SetVelocity(Vec3::zero());
        body->SetAngularVelocity(Vec3::zero());
    }
}

void MotoController::SideSpeedDamping(GameObject& wheel, RigidBody& body, Vec2 friction) {
    if (!Physics::Raycast(wheel.transform().position(), Vec3::down(), kSideDampRayMax, Physics::DefaultRaycastLayers,
                          kGroundOnly))
        return;
    const Quat frame = wheel.transform().rotation();
    Vec3 w = Quat::Inverse(frame) * body.velocity();
    w.x *= clamp01(1 / (friction.x + friction.y));
    body.SetVelocity(frame * w);
}

bool MotoController::CastDown(Vec3 origin, Vec3 direction, float length) const {
    return Physics::Raycast(origin, direction, length, Physics::DefaultRaycastLayers, kGroundOnly);
}

Vec3 MotoController::BikeDown() const { return transform().rotation() * Vec3::down(); }

MotoSound& MotoController::Sound() const { return *GetComponent<MotoSound>(); }

// ---- Animation, ground test, gears, inputs, engine, collisions ----

void MotoController::AnimateMoto() {
    const float dt = Time::deltaTime();
    inclinable = lerp(inclinable, speed < kSideStandMaxSpeed ? kSideStandLean : 0.0f, dt * kSideStandRate);
    const float a = leanCurve.Evaluate(isReversing ? customLeanAxis * kReverseLeanFactor : customLeanAxis);
    turnLeanAmount = -a * clamp01(magnitude * kLeanFadeSpeed);
    const Vec3 e = transform().eulerAngles();
    transform().SetRotation(Quat::Euler(e.x, e.y, turnLeanAmount + inclinable));
    // The roll is written, not simulated: whatever spin about the forward axis the contacts gave the
    // chassis would make it weave at speed and spin out in turns, so it goes with the written roll.
    // The wheels, locked to the frame about that axis, would hand their share straight back.
    const Vec3 f = transform().forward();
    for (RigidBody* body : {rb.get(), fWheelRb.get(), rWheelRb.get()}) {
        if (body->isKinematic()) continue;
        const Vec3 w = body->angularVelocity();
        body->SetAngularVelocity(w - f * Vec3::Dot(w, f));
    }

    wheelieAngleGuidao = lerp(wheelieAngleGuidao, isOnWheelie ? -1.0f : 1.0f, dt * kBarsWheelieRate);
    const float steerTarget = isOnWheelie ? (customSteerAxis < 0.5f ? -1.0f : 1.0f) : customSteerAxis;
    steerAxis = lerp(steerAxis, steerTarget, dt * kBarsSteerRate);
    const float bars = isOnWheelie ? (steerAngle.keys().empty() ? 0.0f : steerAngle.keys().front().value)
                                   : steerAngle.Evaluate(magnitude) * kBarsSteerScale;
    motoGeometry.handles->transform().SetLocalRotation(
        Quat::AngleAxis(steerAxis * wheelieAngleGuidao * bars, RotationAxis));

    Transform& visual = motoGeometry.fVisualWheel->transform();
    visual.SetPosition(motoGeometry.fPhysicsWheel->transform().position());
    // The front mesh shows the rear wheel's spin: the front wheel's own rotation is reset every step.
    if (visual.childCount() > 0)
        visual.GetChild(0)->SetLocalRotation(Quat::Inverse(transform().rotation()) *
                                             motoGeometry.rPhysicsWheel->transform().rotation());
}

bool MotoController::IsGrounded() {
    const float d = fWheelRb->GetComponent<SphereCollider>()->radius();
    const bool front = CastDown(fWheelRb->transform().position(), Vec3::down(), d);
    const bool rear = CastDown(rWheelRb->transform().position(), Vec3::down(), d);
    return front && rear;
}

void MotoController::Gear() {
    const GearBand band = ComputeGearBand(speed, engineSettings.topSpeed, engineSettings.numOfGears, prevGear);
    currGear = band.gear;
    if (band.changed) StartCoroutine(GearChange(kGearChangeTime));
    engineSettings.gearRatio = band.ratio;
    if (changeGear) engineSettings.currentGear = currGear;
}

Coroutine MotoController::GearChange(float time) {
    // The revs fall while the clutch is in, then the engine takes up the new gear.
    changeGear = false;
    Sound().changingGear = true;
    co_await WaitForSeconds(time * 0.7f);
    Sound().changingGear = false;
    Controles->Cluth->isPressed = true;
    co_await WaitForSeconds(time * 0.3f);
    changeGear = true;
    co_await WaitForSeconds(time * 0.13f);
    Controles->Cluth->isPressed = false;
}

void MotoController::ApplyCustomInput() {
    if (!inMoto || Controles->enabled()) return;
    customSteerAxis = CustomInput("Horizontal", customSteerAxis, steerControls.x, steerControls.y, false);
    customAccelerationAxis = CustomInput("Vertical", customAccelerationAxis, 1, 1, false);
    customLeanAxis = CustomInput("Horizontal", customLeanAxis, steerControls.x, steerControls.y, false);
    rawCustomAccelerationAxis = Input::GetAxisRaw("Vertical");
    wheelieInput = Input::GetKey(KeyCode::LeftShift);
}

float MotoController::CustomInput(const char* name, float& axis, float sensitivity, float gravity, bool raw) {
    axis = SmoothKeyAxis(axis, Input::GetAxisRaw(name), sensitivity, gravity, raw, Time::unscaledDeltaTime());
    return axis;
}

void MotoController::ToggleEngine() {
    MotoSound& sound = Sound();
    StartCoroutine(statusEngine ? sound.StopEngine() : sound.StartEngine());
}

void MotoController::OnCollisionEnter(const Collision& collision) {
    // Contacts are reported once the step has resolved them, when a wall has already stopped the body:
    // the speed that decides is the one the physics step measured as it began, just before the impact.
    if (!inMoto || magnitude * kKmhPerMs <= kWallCrashKmh) return;
    // The rider sits on the bike: his own limbs brushing its frame are no crash.
    ThirdPersonController* rider = ThirdPersonController::instance.get();
    if (!rider) return;
    if (collision.transform && collision.transform->IsChildOf(rider->transform())) return;
    rider->ActiveRagdollOnColision();
}

} // namespace wc
