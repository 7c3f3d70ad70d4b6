#pragma once
// A four-wheeled car on wheel colliders: front-wheel drive and steering, brakes on all four wheels, a
// handbrake on the rear pair, and an engine that has to be started before the car pulls (cars driven by
// the vehicle AI pull without it). Runs every rendered frame.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace wc {

class WheelCollider;
class RigidBody;

// Wheels that are only shown: their meshes follow their colliders, nothing drives, brakes or steers them.
struct extraWheel {
    std::vector<Ref<WheelCollider>> wheelCollider;
    std::vector<Ref<Transform>> wheelTransform;  // paired by index, at least as long as wheelCollider

    void Reflect(Reflector& r);
};

class VehicleController : public Behaviour {
    WC_COMPONENT(VehicleController)
public:
    Ref<WheelCollider> frontLeftWheel;
    Ref<WheelCollider> frontRightWheel;
    Ref<WheelCollider> rearLeftWheel;
    Ref<WheelCollider> rearRightWheel;
    Ref<Transform> frontLeftTransform;
    Ref<Transform> frontRightTransform;
    Ref<Transform> rearLeftTransform;
    Ref<Transform> rearRightTransform;
    extraWheel extraWheels;
    bool isAI = false;
    float maxMotorTorque = 1500;
    float maxSteeringAngle = 30;
    float brakeTorque = 3000;
    Ref<Transform> steerWheel;
    bool engineIsOn = false;   // written only by CarSound's start and stop sequences
    bool isReversing = false;
    bool towing = false;       // written only by the trailer's hitch and unhitch
    float accelerationInput = 0;
    float steeringInput = 0;   // right positive
    float handbrakeInput = 0;
    float speed = 0;           // km/h, vertical motion included

    void ProvideInputs(float _accelerationInput, float _steeringInput, float _handbrakeInput);
    void SetAccelerationInput(float _accelerationInput);
    void SetSteeringInput(float _steeringInput);
    void SetHandbrakeInput(float _handbrakeInput);
    void ToggleEngine();

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    bool isReducing() const { return reducing; }

private:
    void ApplySteering();
    void ApplyAcceleration();
    void ApplyBrake(float brakeForce);
    void ApplyMotorTorque(float torque);
    void ApplyHandbrake();
    void UpdateWheelVisuals();
    void UpdateWheelPose(WheelCollider* wheelCollider, Transform* wheelTransform);

    Ref<RigidBody> rb;
    bool reducing = false;
    // The wheel meshes were last placed while the body slept, with the front wheels at this steer.
    bool wheelsShownAsleep = false;
    float wheelsShownSteer = 0;
};

} // namespace wc
