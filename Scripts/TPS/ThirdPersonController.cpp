/*
 * Drives the rider from the physics step, which picks one state each time: fallen, in a car, on a
 * bike or on foot. On foot it searches for vehicles, reads the input and moves the capsule; on a
 * bike it turns the bike's state into animator parameters and limb weights. Those weights are only
 * goals: UpdateIKWeights eases the constraints toward them at the start of the following step.
 * Start has to run first, since it fetches the components that the steps work with, though most
 * steps tolerate a missing one.
 */
#include "Scripts/TPS/ThirdPersonController.h"

#include <cmath>

#include "Scripts/CarSound.h"
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/RiderReadout.h"
#include "Scripts/TPS/RidingPose.h"
#include "Scripts/VehicleController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Easing.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(ThirdPersonController)

namespace {
constexpr float kAirProbeLift = 0.1f;      // the ground probe starts just above the feet
constexpr float kAirProbeLength = 2;       // "air" only with no ground this far below
constexpr float kSearchHeight = 1.4f;      // vehicle search: a sphere at chest height...
constexpr float kSearchRadius = 0.5f;      // ...about an arm's reach
constexpr float kTurnDeadZone = 0.1f;
// The rates here are fractions of the remaining gap per second. Each is multiplied by the step
// time and clamped to 1, so a long step lands on the target instead of overshooting it.
constexpr float kSteerPoseRate = 5;
constexpr float kPullRate = 13;
constexpr float kBikeExitSpeed = 2;        // speed units
constexpr float kCarExitSpeed = 1;         // km/h
constexpr float kIKWeightRate = 3;
constexpr float kGripTwistRate = 15;
constexpr Vec3 kGripTwistTranslation{0, -0.01f, 0.05f};
constexpr Vec3 kGripTwistRotation{-26, 0, 0};
constexpr float kManobraRate = 3.5f;
constexpr float kManobraSnap = 0.05f;
constexpr int kOrbitCameraMode = 1;

// An empty reference is skipped, so a button that isn't assigned needs no check by the caller.
void Show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* g = object.get()) g->SetActive(visible);
}

// Height is dropped before normalizing, so a camera tilted steeply down still yields a full-length
// ground direction and doesn't slow the walk.
Vec3 Flat(Vec3 v) { return Vec3{v.x, 0, v.z}.normalized(); }
} // namespace

void ThirdPersonController::Reflect(Reflector& r) {
    r.Field("velocity", velocity);
    r.Field("sprintAdittion", sprintAdittion);
    r.Field("rotationSpeed", rotationSpeed);
    r.Field("camera", camera);
    r.Field("bag", bag);
    r.Field("inMoto", inMoto);
    r.Field("inCarro", inCarro);
    r.Field("FirstVisionPos", FirstVisionPos);
    r.Field("NoOnFirstVision", NoOnFirstVision);
    r.Field("nearestMoto", nearestMoto);
    r.Field("motoIn", motoIn);
    r.Field("nearestCar", nearestCar);
    r.Field("carIn", carIn);
    r.Field("leftFootWeight", leftFootWeight);
    r.Field("rightFootWeight", rightFootWeight);
    r.Field("rightHandWeight", rightHandWeight);
    r.Field("leftHandWeight", leftHandWeight);
    r.Field("leftHandIK", leftHandIK);
    r.Field("rightHandIK", rightHandIK);
    r.Field("leftFootIK", leftFootIK);
    r.Field("rightFootIK", rightFootIK);
    r.Field("manobraList", manobraList);
    r.Field("atualManobra", atualManobra);
    r.Field("wheelieInclination", wheelieInclination);
    r.Op("EnterBike", &ThirdPersonController::EnterBike);
    r.Op("ExitBike", &ThirdPersonController::ExitBike);
    r.Op("EnterCar", &ThirdPersonController::EnterCar);
    r.Op("ExitCar", &ThirdPersonController::ExitCar);
    r.Op("EnterBikeEnum", &ThirdPersonController::EnterBikeEnum);
    r.Op("ExitBikeEnum", &ThirdPersonController::ExitBikeEnum);
    r.Op("EnterCarEnum", &ThirdPersonController::EnterCarEnum);
    r.Op("ExitCarEnum", &ThirdPersonController::ExitCarEnum);
    r.Op("ActiveRagdollOnColision", &ThirdPersonController::ActiveRagdollOnColision);
    r.Op("EnableRagdoll", &ThirdPersonController::EnableRagdoll);
    r.Op("DisableRagdoll", &ThirdPersonController::DisableRagdoll);
    r.Op("RagdollTimer", &ThirdPersonController::RagdollTimer);
    r.Op("SetIKTargets", &ThirdPersonController::SetIKTargets);
    r.Op("SetIKLeftHand", &ThirdPersonController::SetIKLeftHand);
    r.Op("SetIKRightHand", &ThirdPersonController::SetIKRightHand);
    r.Op("HandleHandAcceletation", &ThirdPersonController::HandleHandAcceletation);
    r.Op("HandleManobra", &ThirdPersonController::HandleManobra);
    r.Op("SetManobra", &ThirdPersonController::SetManobra);
}

// ---------------------------------------------------------------------------------------------------
// Start and the physics step

void ThirdPersonController::Start() {
    animator = GetComponent<Animator>();
    cc = GetComponent<CharacterController>();
    // Clearing first keeps a repeated Start from listing the same bodies twice.
    rigidBodies.clear();
    for (RigidBody* body : gameObject().GetComponentsInChildren<RigidBody>(true)) rigidBodies.emplace_back(body);
    DisableRagdoll();
    rigBuilder = GetComponent<RigBuilder>();
    rig = GetComponentInChildren<Rig>(true);
    mobileController = MobileController::instance;
    if (BikeCamera* cam = camera ? camera->GetComponent<BikeCamera>() : nullptr) cam->cameraMode = kOrbitCameraMode;
    instance = this;
}

void ThirdPersonController::OnDestroy() {
    // The shared reference is cleared only if it still points here; a rider that has since taken
    // it over keeps it.
    if (instance.get() == this) instance = nullptr;
}

void ThirdPersonController::FixedUpdate() {
    // This comes before the early returns, so the limbs go on easing toward their goals during a
    // fall and in a car as well.
    UpdateIKWeights();
    if (ragdolled) return;
    if (inCarro) {
        CarStep();
        return;
    }
    MobileController* hub = mobileController.get();
    if (hub) {
        // On foot the buttons reflect the search made in the previous step, because the searches
        // run further down. Setting them before the riding branch lets the bike's enter button
        // disappear once he is mounted.
        Show(hub->enterMotoButton, nearestMoto && !inMoto);
        Show(hub->enterCarButton, nearestCar && !inCarro);
    }
    // Both are required because RidingStep dereferences motoIn without a check of its own.
    if (inMoto && motoIn) {
        RidingStep(Time::deltaTime());
        return;
    }
    // The stunt parameter is zeroed at once rather than eased, so no stunt pose lingers into
    // walking.
    if (Animator* a = animator.get()) a->SetFloat("Manobra", 0);
    VerifyNearestCar();
    VerifyNearestMoto();
    HandleInputs();
    MoveCharacter();
    if (hub && hub->speedoMeter) hub->speedoMeter->text.clear();
}

void ThirdPersonController::HandleInputs() {
    // The wheelie key holds the stick down for the bike; on foot it is no step backwards.
    const Joystick* stick = mobileController ? mobileController->analog.get() : nullptr;
    if (stick && stick->heldByKey()) stick = nullptr;
    inputHorizontal = stick ? stick->Horizontal() : 0.0f;
    inputVertical = stick ? stick->Vertical() : 0.0f;
    // On a desktop the keyboard and a gamepad walk him too, whenever no thumb holds the stick.
    if (inputHorizontal == 0 && inputVertical == 0) {
        inputHorizontal = Input::GetAxis("Horizontal");
        inputVertical = Input::GetAxis("Vertical");
    }
    // Decided after the fallback, so keyboard and gamepad sprint by the same rule as the stick.
    isSprinting = IsSprintDeflection(inputHorizontal, inputVertical);
    Animator* a = animator.get();
    if (cc && cc->isGrounded()) {
        if (a) {
            a->SetBool("run", inputVertical != 0 || inputHorizontal != 0);
            a->SetBool("sprint", isSprinting);
            a->SetBool("air", false);
        }
        // Grounded steps need no ray. In the air "run" and "sprint" keep their last values, since
        // only "air" is written below.
        return;
    }
    // Starting 0.1 above the feet with length 2, the ray reaches 1.9 below them, so kerbs and
    // short drops don't trigger the falling pose.
    const Vec3 origin = transform().position() + Vec3::up() * kAirProbeLift;
    const bool ground = Physics::Raycast(origin, Vec3::down(), kAirProbeLength, Physics::DefaultRaycastLayers);
    if (a) a->SetBool("air", !ground);
}

void ThirdPersonController::MoveCharacter() {
    CharacterController* capsule = cc.get();
    if (!capsule || !capsule->enabled()) return;
    const float dt = Time::deltaTime();
    const float extra = isSprinting ? sprintAdittion : 0.0f;
    // Fall speed builds up across steps: half a second in the air gives about -4.9 m/s. The
    // grounded test follows so that it replaces the sum and no old speed survives a landing.
    verticalVelocity -= gravity * dt;
    // A small push into the ground rather than 0 keeps the capsule reporting itself grounded.
    if (capsule->isGrounded()) verticalVelocity = -gravity * dt;

    // World axes serve when there is no camera.
    Vec3 f = Vec3::forward();
    Vec3 r = Vec3::right();
    if (GameObject* cam = camera.get()) {
        f = Flat(cam->transform().forward());
        r = Flat(cam->transform().right());
    }
    const Vec3 d = f * inputVertical + r * inputHorizontal;
    Vec3 horizontal;
    // At or below 0.1 he neither turns nor walks. Past it the stick sets only the direction: he
    // moves at full speed, 5 m/s or 8.5 sprinting with the default values.
    if (d.magnitude() > kTurnDeadZone) {
        const Quat toward = Quat::LookRotation(d);
        // With a 0.02 s step and rotationSpeed 5 he makes a tenth of the remaining turn each step.
        transform().SetRotation(Quat::Slerp(transform().rotation(), toward, clamp01(rotationSpeed * dt)));
        // He moves where he now faces, not where the stick points, so a change of direction
        // becomes a curve.
        const Vec3 facing = transform().forward();
        horizontal = Vec3{facing.x, 0, facing.z} * (velocity + extra);
    }
    // Move runs even without stick input, since gravity and the push into the ground go through
    // it.
    capsule->Move(Vec3{horizontal.x * dt, verticalVelocity * dt, horizontal.z * dt});
}

namespace {
// The first trigger in query order whose object or nearest ancestor carries a T.
template <class T>
T* FirstVehicleInReach(Vec3 center) {
    for (Collider* c : Physics::OverlapSphere(center, kSearchRadius, Physics::DefaultRaycastLayers,
                                               QueryTriggerInteraction::Collide)) {
        // Solid colliders are passed over, so touching bodywork alone doesn't offer a vehicle; its
        // trigger zone must be in reach.
        if (!c || !c->isTrigger()) continue;
        if (T* found = c->gameObject().template GetComponentInParent<T>()) return found;
    }
    return nullptr;
}
} // namespace

// The result is overwritten on every search, so it empties as soon as no car is in reach.
void ThirdPersonController::VerifyNearestCar() {
    nearestCar = FirstVehicleInReach<VehicleController>(transform().position() + Vec3::up() * kSearchHeight);
}

void ThirdPersonController::VerifyNearestMoto() {
    nearestMoto = FirstVehicleInReach<MotoController>(transform().position() + Vec3::up() * kSearchHeight);
}

void ThirdPersonController::RidingStep(float dt) {
    MotoController& bike = *motoIn;
    MobileController* hub = mobileController.get();
    const Joystick* stick = hub ? hub->analog.get() : nullptr;
    Animator* a = animator.get();

    // The lean comes from the first source that applies: the bike's own steering during a wheelie,
    // then the arrow buttons, then the stick. With none of them the target stays 0 and he eases
    // upright.
    float steerTarget = 0;
    if (bike.isOnWheelie) {
        steerTarget = -bike.steerAxis;
    } else if (hub && hub->IsOnArrows) {
        const float l = hub->left ? static_cast<float>(hub->left->buttonPressed) : 0.0f;
        const float rr = hub->right ? static_cast<float>(hub->right->buttonPressed) : 0.0f;
        steerTarget = l + rr;
    } else if (stick) {
        steerTarget = stick->Horizontal();
    }
    // The sign is removed because BikePullTarget compares the angle with a positive range, 15 to
    // 90.
    wheelieInclination = std::fabs(bike.wheelieInclination);
    BikePullInputs pull;
    pull.stickVertical = stick ? stick->Vertical() : 0.0f;
    pull.puxando = bike.puxando;
    pull.rawAcceleration = bike.rawCustomAccelerationAxis;
    pull.wheelieAngle = wheelieInclination;
    pull.speed = bike.speed;
    if (a) {
        // Both parameters ease from their current animator values. With a 0.02 s step the lean
        // closes 10% of its gap and the pull 26%, so the arms react faster than the body.
        a->SetFloat("Horizontal", lerp(a->GetFloat("Horizontal"), steerTarget, clamp01(kSteerPoseRate * dt)));
        a->SetFloat("GrauForce", lerp(a->GetFloat("GrauForce"), BikePullTarget(pull), clamp01(kPullRate * dt)));
        a->SetBool("inWheelie", bike.isOnWheelie);
    }
    // The bike's own component is the fallback for an empty rb. If neither exists, the last
    // velocity stays.
    if (RigidBody* body = bike.rb ? bike.rb.get() : bike.GetComponent<RigidBody>()) throwVelocity_ = body->velocity();
    HandleHandAcceletation();
    HandleManobra();
    if (hub) {
        // Getting off is offered only below 2 speed units; the button is refreshed every riding
        // step, so it goes away again as he pulls off.
        Show(hub->exitMotoButton, bike.speed < kBikeExitSpeed);
        if (hub->speedoMeter) hub->speedoMeter->text = BikeSpeedReadout(bike.speed, bike.isReversing, bike.currGear);
    }
}

void ThirdPersonController::CarStep() {
    MobileController* hub = mobileController.get();
    VehicleController* car = carIn.get();
    if (!hub || !car) return;
    Show(hub->exitCarButton, car->speed < kCarExitSpeed);
    // The gear comes from the engine sound; a car without one shows gear 1 whenever it is moving
    // forward.
    const CarSound* sound = car->GetComponent<CarSound>();
    if (hub->speedoMeter)
        hub->speedoMeter->text = CarSpeedReadout(car->speed, car->isReversing, sound ? sound->currentGear : 1);
}

// ---------------------------------------------------------------------------------------------------
// IK weights, throttle twist and stunts

void ThirdPersonController::UpdateIKWeights() {
    // With a 0.02 s step each limb closes 6% of its gap, so hands and feet glide to a grip instead
    // of snapping to it.
    const float t = clamp01(kIKWeightRate * Time::deltaTime());
    auto follow = [t](const Ref<TwoBoneIKConstraint>& c, float target) {
        if (TwoBoneIKConstraint* ik = c.get()) ik->weight = lerp(ik->weight, target, t);
    };
    follow(leftFootIK, leftFootWeight);
    follow(rightFootIK, rightFootWeight);
    follow(rightHandIK, rightHandWeight);
    follow(leftHandIK, leftHandWeight);
}

// The two hints go to the hands only; the feet get targets and keep whatever hints they had.
void ThirdPersonController::SetIKTargets(Ref<Transform> leftHandTarget, Ref<Transform> rightHandTarget,
                                         Ref<Transform> leftFootTarget, Ref<Transform> rightFootTarget,
                                         Ref<Transform> leftHint, Ref<Transform> rightHint) {
    if (leftHandIK) {
        leftHandIK->target = leftHandTarget;
        leftHandIK->hint = leftHint;
    }
    if (rightHandIK) {
        rightHandIK->target = rightHandTarget;
        rightHandIK->hint = rightHint;
    }
    if (leftFootIK) leftFootIK->target = leftFootTarget;
    if (rightFootIK) rightFootIK->target = rightFootTarget;
}

namespace {
// A seated rider switches a limb on, or off again if it already was on; on foot every limb lets go.
float ToggledWeight(float w, const Animator* a) {
    // Comparing with exactly 1 works because these fields hold goals set to 0 or 1, while the
    // eased fractions live in the constraints.
    if (w == 1) return 0;
    const bool seated = a && (a->GetBool("inMoto") || a->GetBool("inCar"));
    return seated ? 1.0f : 0.0f;
}
} // namespace

// Hand and foot of one side switch together, but each by its own weight, so a pair that differs
// beforehand still differs afterwards when seated. While riding, HandleManobra sets all four
// weights again in the next step.
void ThirdPersonController::SetIKLeftHand() {
    leftHandWeight = ToggledWeight(leftHandWeight, animator.get());
    leftFootWeight = ToggledWeight(leftFootWeight, animator.get());
}

void ThirdPersonController::SetIKRightHand() {
    rightFootWeight = ToggledWeight(rightFootWeight, animator.get());
    rightHandWeight = ToggledWeight(rightHandWeight, animator.get());
}

void ThirdPersonController::HandleHandAcceletation() {
    ParentConstraint* grip = rightHandParentConstraint.get();
    // Everything below addresses source 0, so a constraint without sources must stop here.
    if (!grip || grip->sourceCount() == 0) return;
    const float t = clamp01(kGripTwistRate * Time::deltaTime());
    const bool throttle = mobileController && mobileController->forward && mobileController->forward->buttonPressed > 0;
    // Releasing the throttle eases the grip back to the stored start offsets, so these must hold
    // its resting pose before the first twist.
    const Vec3 targetPos = throttle ? kGripTwistTranslation : startPosOffset;
    const Vec3 targetRot = throttle ? kGripTwistRotation : startRotOffset;
    grip->SetTranslationOffset(0, Vec3::Lerp(grip->GetTranslationOffset(0), targetPos, t));
    grip->SetRotationOffset(0, Vec3::Lerp(grip->GetRotationOffset(0), targetRot, t));
}

void ThirdPersonController::HandleManobra() {
    if (Animator* a = animator.get()) {
        const float target = static_cast<float>(atualManobra);
        float m = lerp(a->GetFloat("Manobra"), target, clamp01(kManobraRate * Time::deltaTime()));
        // Easing alone would only creep toward the number. Within 0.05 it is set exactly, so 1.96
        // on the way to stunt 2 becomes 2.
        if (std::fabs(m - target) < kManobraSnap) m = target;
        a->SetFloat("Manobra", m);
    }
    const MotoController* bike = motoIn.get();
    if (!bike) return;
    // A number past the list is no stunt: the limbs stay on as with stunt 0.
    const bool known = atualManobra > 0 && atualManobra <= static_cast<int>(manobraList.size());
    // The stunt frees limbs only on the rear wheel. The animator's stunt number above is eased in
    // either way, so a stunt can be chosen before the wheelie starts.
    if (known && bike->isOnWheelie) {
        // Stunts count from 1 and the list from 0. The range test above must come first: with
        // three stunts, 3 reads the last entry and 4 never gets here.
        const Manobra& s = manobraList[static_cast<std::size_t>(atualManobra - 1)];
        leftFootWeight = s.canLFoot ? 1.0f : 0.0f;
        rightFootWeight = s.canRFoot ? 1.0f : 0.0f;
        rightHandWeight = s.canRHand ? 1.0f : 0.0f;
        leftHandWeight = s.canLHand ? 1.0f : 0.0f;
        return;
    }
    // The left foot goes down to the ground as the bike nearly stops.
    leftFootWeight = bike->speed < kBikeExitSpeed ? 0.0f : 1.0f;
    // Running on every riding step without an active stunt, this puts freed limbs back on the bike
    // as soon as the wheelie ends.
    rightFootWeight = rightHandWeight = leftHandWeight = 1;
}

// Stores any number unchecked; HandleManobra does the range test and picks it up in the next
// riding step.
void ThirdPersonController::SetManobra(int idManobra) { atualManobra = idManobra; }

} // namespace wc
