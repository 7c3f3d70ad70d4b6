#pragma once
// The heart of the game: one per bike, on its root. It owns the chassis body and the two wheel bodies,
// turns the input axes into drive, brake, steering, lean and friction every physics step, balances the
// bike on its rear wheel for money (the wheelie, "grau"), lifts the rear under the brake on the models
// that have the stoppie, runs the automatic gearbox and the visual animation, and throws the rider off
// on a crash.
#include <limits>

#include "Scripts/MotoPhysic/Config.h"
#include "Scripts/MotoPhysic/EngineSettings.h"
#include "Scripts/MotoPhysic/MotoGeometry.h"
#include "Scripts/MotoPhysic/WheelFrictionSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Curve.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RaycastHit.h"

namespace wc {

class MobileController;
class MotoSound;
class RigidBody;

class MotoController : public Behaviour {
    WC_COMPONENT(MotoController)
public:
    EngineSettings engineSettings;
    MotoGeometry motoGeometry;
    WheelFrictionSettings wheelFrictionSettings;
    // Front-wheel steering angle in degrees against body speed in m/s; its first key is also the
    // handlebar angle held on a wheelie.
    Curve steerAngle;
    // Sensitivity and gravity of the keyboard steer and lean axes.
    Vec2 steerControls;
    // Lean angle in degrees against the lean axis.
    Curve leanCurve;
    float maxAnle = 0;
    float axisAngle = 0;
    // The chassis's base centre of mass in its own frame.
    Vec3 centerOfMassOffset;
    // The handlebar's steering axis, in its parent's frame.
    Vec3 RotationAxis;
    Config configMR;
    // Pitch in degrees while on a wheelie (front up is negative), 0 otherwise.
    float wheelieInclination = 0;
    Ref<MobileController> Controles;
    bool isReversing = false;
    bool isAirborne = false;
    bool isRaw = false;
    // A clutch-pop wheelie is being prepared.
    bool puxando = false;
    bool wheelieInput = false;
    bool changeGear = false;
    bool isOnWheelie = false;
    bool RaycastRL = false;
    // The stoppie (rear lift under the brake button) is on for this model.
    bool RL = false;
    // The front is so high that it is past saving with throttle.
    bool Dormiu = false;
    bool inMoto = false;
    bool statusEngine = false;
    float turnLeanAmount = 0;
    float customSteerAxis = 0;
    float customLeanAxis = 0;
    float customAccelerationAxis = 0;
    float rawCustomAccelerationAxis = 0;
    float pickUpSpeed = 0;
    float wheeliePower = 0;
    float ang2 = 0;
    Ref<RigidBody> rb;
    Ref<RigidBody> fWheelRb;
    Ref<RigidBody> secondaryFWheelRb;
    Ref<RigidBody> rWheelRb;
    Vec3 lastVelocity;
    Vec3 deceleration;
    Vec3 lastDeceleration;
    // Shown speed: the whole part of the body speed in m/s times `multiplier`.
    float speed = 0;
    float currentTopSpeed = 0;
    float wheelieAngleGuidao = 0;
    float steerAxis = 0;
    int currGear = 0;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    void AnimateMoto();
    bool IsGrounded();
    void Gear();
    Coroutine GearChange(float time);
    void ApplyCustomInput();
    float CustomInput(const char* name, float& axis, float sensitivity, float gravity, bool isRaw);
    void ToggleEngine();

    // Working state, read by tests and the inspector.
    float RewardGrau() const { return rewardGrau; }
    float Cooldown() const { return cooldown; }
    float TargetAngularDamping() const { return targetAngularDamping; }
    float Inclinable() const { return inclinable; }
    float Magnitude() const { return magnitude; }
    float Multiplier() const { return multiplier; }
    float AddTorque() const { return addTorque; }
    int PrevGear() const { return prevGear; }
    Vec3 PreviousVelocity() const { return PrevVelocity; }

private:
    void WheelieReadoutAndPayout(float dt);
    void WheelieTorques(float dt);
    void WheelieYaw(float dt);
    void HighWheelieTest();
    void Stoppie();
    void LiftTorque(float power, float factor);
    void NoseDownTorque();
    void StandUpIfOver(float dt);
    void SideSpeedDamping(GameObject& wheel, RigidBody& body, Vec2 friction);
    bool CastDown(Vec3 origin, Vec3 direction, float length) const;
    Vec3 BikeDown() const;
    MotoSound& Sound() const;

    float turnAngle = 0;
    float xQuat = 0;
    float zQuat = 0;
    RaycastHit hitGround;
    Vec3 theRay;
    float groundZ = 0;
    Quat initialLowerForkLocalRotaion;
    Quat initialHandlesRotation;
    Ref<ConfigurableJoint> fPhysicsWheelConfigJoint;
    Ref<ConfigurableJoint> secondaryFPhysicsWheelConfigJoint;
    Ref<ConfigurableJoint> rPhysicsWheelConfigJoint;
    JointDrive fDrive;
    JointDrive rYDrive;
    JointDrive rZDrive;
    int prevGear = 0;
    float cooldown = 0.45f;
    float inclinable = 0;
    float multiplier = 2.5f;
    float magnitude = 0;
    float rewardGrau = 0;
    float targetAngularDamping = 0;
    float targetLinearDamping = 0;
    Vec3 PrevVelocity;
    float addTorque = 0;
    float overSeconds = 0;
};

} // namespace wc
