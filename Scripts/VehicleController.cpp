/*
 * Turns throttle, steering and handbrake inputs into torques and angles on the wheel colliders,
 * then copies the wheels' poses to their meshes. Inputs are stored when set and stay in force
 * until set again; Update reads them each frame. The order in Update matters, since ApplyBrake
 * writes all four wheels and a later call replaces an earlier one: the handbrake comes after
 * acceleration so that its rear torque survives. The reducing flag tells ApplyHandbrake whether
 * ApplyAcceleration has just braked.
 */
#include "Scripts/VehicleController.h"

#include <cmath>

#include "Scripts/CarSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace wc {

WC_REGISTER_COMPONENT(VehicleController)

namespace {
// Metres per second to kilometres per hour: 10 m/s reads as 36.
constexpr float kMsToKmh = 3.6f;
constexpr float kEngineOffBrake = 200;     // brake force while the engine is off: it only rolls
constexpr float kBrakeRate = 6;
// Full reverse input asks for 0.4 of brakeTorque while the car still rolls forward.
constexpr float kReverseBrakeShare = 0.4f;
constexpr float kReversingBelow = 0.4f;    // km/h forward
constexpr float kReduceAbove = 1;          // km/h forward: reverse input brakes instead of driving
constexpr float kSteeringWheelTurn = -80;  // degrees at full steering input
constexpr float kHandbrakeFactor = 2;
} // namespace

void extraWheel::Reflect(Reflector& r) {
    r.Field("wheelCollider", wheelCollider);
    r.Field("wheelTransform", wheelTransform);
}

void VehicleController::Reflect(Reflector& r) {
    r.Field("frontLeftWheel", frontLeftWheel);
    r.Field("frontRightWheel", frontRightWheel);
    r.Field("rearLeftWheel", rearLeftWheel);
    r.Field("rearRightWheel", rearRightWheel);
    r.Field("frontLeftTransform", frontLeftTransform);
    r.Field("frontRightTransform", frontRightTransform);
    r.Field("rearLeftTransform", rearLeftTransform);
    r.Field("rearRightTransform", rearRightTransform);
    r.Field("extraWheels", extraWheels);
    r.Field("isAI", isAI);
    r.Field("maxMotorTorque", maxMotorTorque);
    r.Field("maxSteeringAngle", maxSteeringAngle);
    r.Field("brakeTorque", brakeTorque);
    r.Field("steerWheel", steerWheel);
    r.Field("engineIsOn", engineIsOn);
    r.Field("isReversing", isReversing);
    r.Field("towing", towing);
    r.Field("accelerationInput", accelerationInput);
    r.Field("steeringInput", steeringInput);
    r.Field("handbrakeInput", handbrakeInput);
    r.Field("speed", speed);
    r.Op("ProvideInputs", &VehicleController::ProvideInputs);
    r.Op("SetAccelerationInput", &VehicleController::SetAccelerationInput);
    r.Op("SetSteeringInput", &VehicleController::SetSteeringInput);
    r.Op("SetHandbrakeInput", &VehicleController::SetHandbrakeInput);
    r.Op("ToggleEngine", &VehicleController::ToggleEngine);
}

// Values are stored as given, without a clamp, so callers keep them in range.
void VehicleController::ProvideInputs(float _accelerationInput, float _steeringInput, float _handbrakeInput) {
    accelerationInput = _accelerationInput;
    steeringInput = _steeringInput;
    handbrakeInput = _handbrakeInput;
}
void VehicleController::SetAccelerationInput(float _accelerationInput) { accelerationInput = _accelerationInput; }
void VehicleController::SetSteeringInput(float _steeringInput) { steeringInput = _steeringInput; }
void VehicleController::SetHandbrakeInput(float _handbrakeInput) { handbrakeInput = _handbrakeInput; }

// The engine is switched through the CarSound sequences, so a car without that component cannot be
// toggled.
void VehicleController::ToggleEngine() {
    CarSound* sound = GetComponent<CarSound>();
    if (!sound) return;
    // engineIsOn changes only when the sequence ends, so a second press while starting starts again.
    if (engineIsOn) StartCoroutine(sound->StopEngineCoroutine());
    else StartCoroutine(sound->StartEngine());
}

void VehicleController::Start() { rb = GetComponent<RigidBody>(); }

void VehicleController::Update() {
    RigidBody* body = rb.get();
    if (!body) return;
    // A magnitude has no sign: reversing at 10 km/h also reads as 10, and sideways or falling
    // motion counts too.
    speed = body->velocity().magnitude() * kMsToKmh;
    if (!isAI) ApplyBrake(engineIsOn ? 0.0f : kEngineOffBrake);
    ApplySteering();
    ApplyAcceleration();
    ApplyHandbrake();
    UpdateWheelVisuals();
}

// brakeForce is a multiplier on brakeTorque. Zero releases all four wheels at once, while a
// positive force eases towards its target.
void VehicleController::ApplyBrake(float brakeForce) {
    float b = 0;
    if (brakeForce > 0) {
        // The front left wheel stands for all four: the handbrake writes only the rear ones, so
        // its torque does not leak into this starting value.
        const float current = frontLeftWheel ? frontLeftWheel->brakeTorque() : 0.0f;
        // At 0.02 s a frame, one call covers 6 * 0.02 = 0.12 of the way to the target; the clamp
        // stops a long frame from overshooting.
        b = lerp(current, brakeTorque * brakeForce, clamp01(kBrakeRate * Time::deltaTime()));
    }
    for (const Ref<WheelCollider>* w : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
        if (WheelCollider* wheel = w->get()) wheel->SetBrakeTorque(b);
}

void VehicleController::ApplySteering() {
    // Only the visible wheel in the cabin turns here: input 0.5 gives -40 degrees about its local
    // up axis. The road wheels get their own angle below.
    if (Transform* wheel = steerWheel.get())
        wheel->SetLocalRotation(Quat::AngleAxis(kSteeringWheelTurn * steeringInput, Vec3::up()));
    const float angle = steeringInput * maxSteeringAngle;
    if (frontLeftWheel) frontLeftWheel->SetSteerAngle(angle);
    if (frontRightWheel) frontRightWheel->SetSteerAngle(angle);
}

void VehicleController::ApplyAcceleration() {
    const Vec3 v = rb->velocity();
    const Vec3 f = transform().forward();
    const float i = accelerationInput;
    if (i < 0) {
        // Signed speed along the car's nose, unlike the public speed, because the choice below
        // depends on the direction of travel.
        const float s = Vec3::Dot(v, f) * kMsToKmh;
        isReversing = s < kReversingBelow;
        // With input -1 at 20 km/h forward the car brakes with no motor torque; at 0.7 it already
        // drives backwards, though isReversing turns true only below 0.4.
        if (s > kReduceAbove) {
            ApplyBrake(std::fabs(i * kReverseBrakeShare));
            ApplyMotorTorque(0);
            reducing = true;
            return;
        }
    } else {
        isReversing = false;
    }
    reducing = false;
    ApplyBrake(0);
    // A negative input gives negative torque, which is reverse. AI cars drive without their engine
    // being switched on.
    ApplyMotorTorque(i * ((engineIsOn || isAI) ? maxMotorTorque : 0.0f));
}

void VehicleController::ApplyMotorTorque(float torque) {
    // Front-wheel drive: the rear wheels get no motor torque.
    if (frontLeftWheel) frontLeftWheel->SetMotorTorque(torque);
    if (frontRightWheel) frontRightWheel->SetMotorTorque(torque);
}

void VehicleController::ApplyHandbrake() {
    if (handbrakeInput > 0) {
        // Only the rear wheels are held, at twice brakeTorque, in place of whatever ApplyBrake
        // gave them this frame.
        if (rearLeftWheel) rearLeftWheel->SetBrakeTorque(kHandbrakeFactor * brakeTorque);
        if (rearRightWheel) rearRightWheel->SetBrakeTorque(kHandbrakeFactor * brakeTorque);
    } else if (!reducing) {
        if (rearLeftWheel) rearLeftWheel->SetBrakeTorque(0);
        if (rearRightWheel) rearRightWheel->SetBrakeTorque(0);
    }
}

void VehicleController::UpdateWheelVisuals() {
    // Asleep, a car's body, springs and spin stand still: its wheel meshes stay where they were put once
    // it slept, until the steering moves or it wakes. (The city's parked cars would place 16 wheels a frame.)
    const float steer = frontLeftWheel ? frontLeftWheel->steerAngle() : 0.0f;
    const bool asleep = rb && rb->IsSleeping();
    // The first frame asleep still passes, as wheelsShownAsleep is false then, so the meshes get
    // the final resting pose before updates stop.
    if (asleep && wheelsShownAsleep && steer == wheelsShownSteer) return;
    wheelsShownAsleep = asleep;
    wheelsShownSteer = steer;
    UpdateWheelPose(frontLeftWheel.get(), frontLeftTransform.get());
    UpdateWheelPose(frontRightWheel.get(), frontRightTransform.get());
    UpdateWheelPose(rearLeftWheel.get(), rearLeftTransform.get());
    UpdateWheelPose(rearRightWheel.get(), rearRightTransform.get());
    const auto& colliders = extraWheels.wheelCollider;
    const auto& meshes = extraWheels.wheelTransform;
    // Extra wheels are only posed, not driven, braked or steered. The loop ends with the shorter
    // list, so unequal lists do no harm.
    for (std::size_t k = 0; k < colliders.size() && k < meshes.size(); ++k)
        UpdateWheelPose(colliders[k].get(), meshes[k].get());
}

void VehicleController::UpdateWheelPose(WheelCollider* wheelCollider, Transform* wheelTransform) {
    // Either half of a pair may be unset; that wheel is then skipped.
    if (!wheelCollider || !wheelTransform) return;
    Vec3 position;
    Quat rotation;
    wheelCollider->GetWorldPose(position, rotation);
    wheelTransform->SetPositionAndRotation(position, rotation);
}

} // namespace wc
