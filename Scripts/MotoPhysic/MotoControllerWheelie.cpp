// The wheelie and the stoppie: the five blocks the riding step runs at fixed points. The read-out and
// payout, the lift and nose-down torques with the clutch pop, the steering's yaw on the rear wheel, the
// high-wheelie test and the rear lift under the brake.
#include <cmath>
#include <limits>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/MotoPhysic/MotoSound.h"
#include "Scripts/MotoPhysic/WheelieReadout.h"
#include "platform/core/GameObject.h"
#include "platform/math/Easing.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

// The wheelie balance. The dampings while lifting and while the nose comes down are each bike's own
// (`configMR`): they decide how late a thumb may be. After touchdown 5 stops the nose-down spin before
// it tips the bike over the front axle.
constexpr float kWheelieClutchPop = 0.45f;
constexpr float kClutchReleaseAt = 0.02f;
constexpr float kRevsHeldAbove = 0.2f;
constexpr float kRidingDamping = 5;
constexpr float kLiftPower = 42;
// The clutch letting out kicks the front up harder for its first 0.3 s, so that a beginner's short tap
// (0.7 s, most of it the pop) still lifts the front past 15 degrees and pays a real; a thumb holding on
// after that meets the ordinary lift, which it can balance.
constexpr float kClutchKickSeconds = 0.3f;
constexpr float kClutchKickFactor = 1.5f;
constexpr float kClutchKickDamping = 16;
constexpr float kLiftTargetUp = 4;
constexpr float kNoseDownPower = 15;
constexpr float kNoseDownTargetUp = -2.1f;
constexpr float kRewardPerDegreeSecond = 0.15f;
constexpr float kYawGainTarget = 1.5f;
constexpr float kYawGainRate = 7;
constexpr float kStoppieDamping = 8;
constexpr float kStoppiePower = 45;
constexpr float kStoppieTargetUp = -4.1f;
constexpr float kStoppieMinSpeed = 2;
constexpr float kStoppieMaxSpeed = 60;

// The front counts as up with no ground 0.6 along the bike's down while the rear has ground 0.6 below
// it; past 2.1 the wheelie is a high one. The stoppie's tail counts as up with no ground 1.0 below.
constexpr float kWheelieRay = 0.6f;
constexpr float kHighWheelieRay = 2.1f;
constexpr float kStoppieRay = 1.0f;

float SignedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

} // namespace

// Every frame: the wheelie test, then the keyboard path. Only a ridden bike is on a wheelie: one whose
// rider was thrown, left standing on its tail or lying on the road with its front wheel in the air,
// would otherwise keep the flag, and with it the scrape and the rider's wheelie pose, for good.
void MotoController::Update() {
    isOnWheelie = inMoto && !CastDown(motoGeometry.fVisualWheel->transform().position(), BikeDown(), kWheelieRay) &&
                  CastDown(motoGeometry.rPhysicsWheel->transform().position(), Vec3::down(), kWheelieRay);
    ApplyCustomInput();
}

void MotoController::WheelieReadoutAndPayout(float dt) {
    Text* readout = MobileController::instance ? MobileController::instance->angleWheelie.get() : nullptr;
    if (isOnWheelie) {
        wheelieInclination = SignedDegrees(transform().localEulerAngles().x);
        const float tilt = std::fabs(wheelieInclination);
        rewardGrau += dt * (tilt * kRewardPerDegreeSecond);
        if (readout) readout->text = WheelieReadoutText(tilt, rewardGrau);
        return;
    }
    if (rewardGrau > 0) {
        Store& store = Store::Current();
        // Whole reais only; the fraction is lost. The balance saturates rather than wrapping negative.
        const long long paid = static_cast<long long>(store.GetInt("Money", 0)) + static_cast<long long>(std::floor(rewardGrau));
        store.SetInt("Money", static_cast<int>(std::min<long long>(paid, std::numeric_limits<int>::max())));
        rewardGrau = 0;
    }
    wheelieInclination = 0;
    if (readout) readout->text.clear();
}

void MotoController::LiftTorque(float power, float factor) {
    const Vec3 f = transform().forward();
    const Quat q = Quat::FromToRotation(f, {f.x, kLiftTargetUp, f.z});
    rb->AddTorque(Vec3{q.x, q.y, q.z} * power * factor, ForceMode::Acceleration);
}

void MotoController::NoseDownTorque() {
    targetAngularDamping = configMR.noseDownDamping;
    wheeliePower = kNoseDownPower;
    const Vec3 f = transform().forward();
    const Quat q = Quat::FromToRotation(f, {f.x, kNoseDownTargetUp, f.z});
    rb->AddTorque(Vec3{q.x, q.y, q.z} * kNoseDownPower, ForceMode::Acceleration);
}

void MotoController::WheelieTorques(float dt) {
    const float I = wheelieInclination;
    const float R = rawCustomAccelerationAxis;
    const float S = speed;
    if (wheelieInput && Dormiu && S > 2) {
        if (R > 0) {
            targetAngularDamping = configMR.wheelieDamping;
            wheeliePower = kLiftPower;
            LiftTorque(wheeliePower, 1.5f);
        } else if (-50 < I && I < -5) {
            NoseDownTorque();
        } else {
            targetAngularDamping = configMR.wheelieDamping;
            wheeliePower = kLiftPower;
            LiftTorque(wheeliePower, 1.12f);
        }
    } else if (wheelieInput && !Dormiu) {
        if (R > 0) {
            // The clutch pop: the clutch is held while the revs build, then let out to lift the front.
            cooldown -= dt;
            Controles->Cluth->isPressed = true;
            Sound().cooldownWheelie = cooldown > kRevsHeldAbove;
            if (cooldown > kClutchReleaseAt) puxando = true;
            if (cooldown < kClutchReleaseAt) {
                if (Controles->Cluth->buttonPressed == 0) Controles->Cluth->isPressed = false;
                puxando = false;
                targetAngularDamping = configMR.wheelieDamping;
                wheeliePower = customAccelerationAxis * kLiftPower;
                // The countdown keeps falling after the release: how far below it is the time since.
                const bool popping = kClutchReleaseAt - cooldown < kClutchKickSeconds;
                if (popping) targetAngularDamping = kClutchKickDamping;
                LiftTorque(wheeliePower, popping ? kClutchKickFactor : 1);
            }
        } else if (S > 6 && I < -60) {
            wheeliePower = clamp01((S - 2) / 13) * kLiftPower;
            targetAngularDamping = configMR.wheelieDamping;
            LiftTorque(wheeliePower, 1);
        } else if (-60 < I && I < -5) {
            NoseDownTorque();
        }
    } else if (-50 < I && I < -10 && (!wheelieInput || R < 0.1f)) {
        NoseDownTorque();
    } else {
        cooldown = kWheelieClutchPop;
        Sound().cooldownWheelie = false;
        targetAngularDamping = kRidingDamping;
    }
}

void MotoController::WheelieYaw(float dt) {
    if (!isOnWheelie) {
        addTorque = 1;
        return;
    }
    addTorque = lerp(addTorque, kYawGainTarget, dt * kYawGainRate);
    rb->AddRelativeTorque({0, addTorque * customSteerAxis * configMR.wheelieAngularMultiplier, 0},
                          ForceMode::Acceleration);
}

void MotoController::HighWheelieTest() {
    if (CastDown(motoGeometry.fVisualWheel->transform().position(), BikeDown(), kHighWheelieRay)) {
        Dormiu = false;
        return;
    }
    Dormiu = CastDown(motoGeometry.rPhysicsWheel->transform().position(), Vec3::down(), kWheelieRay);
}

void MotoController::Stoppie() {
    RaycastRL = !CastDown(motoGeometry.rPhysicsWheel->transform().position(), BikeDown(), kStoppieRay);
    if (!RL) return;
    if (Controles->backward->isPressed && !isOnWheelie && kStoppieMinSpeed < speed && speed < kStoppieMaxSpeed &&
        !isReversing) {
        targetAngularDamping = kStoppieDamping;
        rb->SetConstraints(RigidBodyConstraints::FreezeRotationY | RigidBodyConstraints::FreezeRotationZ);
        wheeliePower = kStoppiePower;
        const Vec3 f = transform().forward();
        const Quat q = Quat::FromToRotation(f, {f.x, kStoppieTargetUp, f.z});
        rb->AddTorque(Vec3{q.x, q.y, q.z} * kStoppiePower, ForceMode::Acceleration);
    }
    if (!RaycastRL) rb->SetConstraints(RigidBodyConstraints::None);
}

} // namespace wc
