// Getting on and off bikes and cars: each operation hands the camera, the control groups and the hub's
// vehicle over at once, and a timed sequence slides the rider onto the seat or off it.
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/ReferencesInVehicle.h"
#include "Scripts/TPS/RidingPose.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/Time.h"
#include "platform/math/Easing.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Text.h"

namespace wc {

namespace {
constexpr float kMountSlide = 0.2f;
constexpr float kClimbOn = 1.12f;          // the climb-on plays with IK off
constexpr float kCarSlide = 0.2f;
constexpr float kCarSettle = 1.5f;         // getting in plays before the hands take the wheel
constexpr float kDismountSlide = 0.15f;
constexpr float kDismountStep = 0.45f;     // to the bike's left
constexpr int kOrbitCameraMode = 1;
constexpr float kFootCameraHeight = 1.5f;
constexpr float kBikeCameraHeight = 0;
constexpr float kCarCameraHeight = 1.14f;
constexpr float kCarCameraDistance = 2;

// Component-wise blend along the shorter way, normalised.
Quat Nlerp(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation, but blending towards the one with a
    // negative dot product would swing the rider the long way round, so b is flipped first.
    if (Quat::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // The blend shortens the quaternion between the two ends, so it is normalised before it serves
    // as a rotation.
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

// Gives null both for an unset camera and for one without a BikeCamera, so callers need a single
// test.
BikeCamera* CameraOf(const Ref<GameObject>& camera) {
    return camera ? camera->GetComponent<BikeCamera>() : nullptr;
}

void Hide(const Ref<GameObject>& object) {
    if (GameObject* g = object.get()) g->SetActive(false);
}

void PlayDoorClip(GameObject& vehicle) {
    if (ClipPlayer* clip = vehicle.GetComponentInChildren<ClipPlayer>()) clip->Play();
}

void SetCapsule(CharacterController* cc, bool on) {
    if (cc) cc->SetEnabled(on);
}
} // namespace

// Works from the angles he has at this moment, not those at the start of the slide, so calls in
// successive frames build on each other.
void ThirdPersonController::Straighten(float t) {
    transform().SetRotation(Quat::Euler(StraightenedAngles(transform().eulerAngles(), t)));
}

// ---------------------------------------------------------------------------------------------------
// Bike

void ThirdPersonController::EnterBike() {
    // Mounting starts here and ends in EnterBikeEnum. The camera, the buttons and the bike's own
    // flag change at once, while the rider's inMoto waits until the climb-on has played.
    MotoController* bike = nearestMoto.get();
    if (!bike) return;
    if (BikeCamera* cam = CameraOf(camera)) {
        cam->target = bike->transform().Find("BikeRoot");
        cam->height = kBikeCameraHeight;
    }
    // Set before the coroutine starts, because EnterBikeEnum takes its bike from motoIn.
    motoIn = bike;
    StartCoroutine(EnterBikeEnum());
    bike->inMoto = true;
    if (MobileController* hub = mobileController.get()) {
        Hide(hub->enterMotoButton);
        hub->ToggleButtonsActive(true, false);
        hub->motoController = motoIn;
    }
}

Coroutine ThirdPersonController::EnterBikeEnum() {
    // The capsule stays off for the whole ride; ExitBikeEnum turns it back on once he has stepped
    // clear.
    SetCapsule(cc.get(), false);
    MotoController* bike = motoIn.get();
    if (!bike) co_return;
    Ref<ReferencesInVehicle> refs = bike->GetComponent<ReferencesInVehicle>();
    // Parenting first turns the rest into a slide in seat space: his local offset shrinks to zero,
    // so he lands on the seat even if the bike moves meanwhile.
    transform().SetParent(refs->playerPosition.get(), true);
    const Vec3 startPosition = transform().localPosition();
    const Quat startRotation = transform().localRotation();
    float elapsed = 0;
    while (elapsed < kMountSlide) {
        elapsed += Time::deltaTime();
        // The clamp makes the last pass land exactly on the seat. With frames of 0.06 s, t runs
        // 0.3, 0.6, 0.9, and then 0.24 / 0.2 = 1.2 is cut to 1.
        const float t = clamp01(elapsed / kMountSlide);
        transform().SetLocalPosition(Vec3::Lerp(startPosition, Vec3::zero(), t));
        transform().SetLocalRotation(Nlerp(startRotation, Quat::identity(), t));
        co_await NextFrame();
    }
    if (Animator* a = animator.get()) a->SetBool("inMoto", true);
    if (Rig* layer = rig.get()) layer->SetEnabled(false);
    co_await WaitForSeconds(kClimbOn);

    // Only from here does the rider count as riding; Trailer::FindNearestMoto, for one, keeps its
    // load buttons hidden until this is set.
    inMoto = true;
    // More than a second has passed since refs was fetched, so it is tested again before its
    // members are read.
    if (!refs) co_return;
    SetIKTargets(refs->leftHand, refs->rightHand, refs->leftFoot, refs->rightFoot, refs->leftHint, refs->rightHint);
    co_await NextFrame();

    // The order matters: new targets first, then a frame later the rebuild that takes them in, and
    // only then the rig back on.
    if (RigBuilder* builder = rigBuilder.get()) builder->Build();
    if (Rig* layer = rig.get()) layer->SetEnabled(true);
    Transform* grip = rightHandIK ? rightHandIK->target.get() : nullptr;
    // Assigned even when there is no grip, so a constraint from an earlier bike is not kept.
    rightHandParentConstraint = grip ? grip->gameObject().GetComponent<ParentConstraint>() : nullptr;
    // The offsets belong to source 0, so they are read only when the constraint has a source at
    // all.
    if (ParentConstraint* pc = rightHandParentConstraint.get(); pc && pc->sourceCount() > 0) {
        startPosOffset = pc->GetTranslationOffset(0);
        startRotOffset = pc->GetRotationOffset(0);
    }
}

// The reverse of EnterBike. Here inMoto drops at once, before the step-off has played, whereas on
// mounting it rises last.
void ThirdPersonController::ExitBike() {
    if (BikeCamera* cam = CameraOf(camera)) {
        cam->target = &transform();
        cam->cameraMode = kOrbitCameraMode;
        cam->height = kFootCameraHeight;
    }
    StartCoroutine(ExitBikeEnum());
    inMoto = false;
    // motoIn is still set here: ExitBikeEnum clears it only after its slide, which takes at least
    // one frame.
    if (MotoController* bike = motoIn.get()) bike->inMoto = false;
    if (MobileController* hub = mobileController.get()) {
        Hide(hub->exitMotoButton);
        hub->ToggleButtonsActive(false, false);
        hub->motoController = nullptr;
    }
}

Coroutine ThirdPersonController::ExitBikeEnum() {
    MotoController* bike = motoIn.get();
    Ref<ReferencesInVehicle> refs = bike ? bike->GetComponent<ReferencesInVehicle>() : nullptr;
    if (Animator* a = animator.get()) a->SetBool("inMoto", false);
    SetIKLeftHand();
    SetIKRightHand();
    float elapsed = 0;
    // Taken in world space and only once, so the slide is measured from where he sat when he began
    // to get off, although he is still parented to the seat.
    const Vec3 startPosition = transform().position();
    while (elapsed < kDismountSlide) {
        elapsed += Time::deltaTime();
        const float t = clamp01(elapsed / kDismountSlide);
        // Read every pass: the bike may roll or lean while he steps off.
        const Vec3 seatRight = refs && refs->playerPosition ? refs->playerPosition->right() : transform().right();
        // Subtracting the seat's right vector moves him to the left: with a right vector of (1, 0,
        // 0) and t = 0.5 he is 0.225 along negative x from the start.
        transform().SetPosition(Vec3::Lerp(startPosition, startPosition - seatRight * kDismountStep, t));
        Straighten(t);
        co_await NextFrame();
    }
    SetIKTargets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    SetCapsule(cc.get(), true);
    // Unparented only after the slide, keeping the world pose he has reached.
    transform().SetParent(nullptr, true);
    // Cleared last, since ExitBike still needs the bike after starting this coroutine.
    motoIn = nullptr;
    // The wheelie read-out belongs to the ride, so its last value must not stay on screen on foot.
    if (MobileController* hub = mobileController.get(); hub && hub->angleWheelie) hub->angleWheelie->text.clear();
}

// ---------------------------------------------------------------------------------------------------
// Car

void ThirdPersonController::EnterCar() {
    // Works like EnterBike, with two differences: the camera is also set further back, and inCarro
    // is set at once instead of after the animation.
    VehicleController* car = nearestCar.get();
    if (!car) return;
    if (BikeCamera* cam = CameraOf(camera)) {
        cam->target = &car->transform();
        // Changed only for cars, so ExitCar has to put it back to 0 while ExitBike leaves it
        // alone.
        cam->adjustDistance = kCarCameraDistance;
        cam->height = kCarCameraHeight;
    }
    // EnterCarEnum reads carIn, so it must be set before the coroutine starts.
    carIn = car;
    StartCoroutine(EnterCarEnum());
    inCarro = true;
    if (MobileController* hub = mobileController.get()) {
        Hide(hub->enterMotoButton);
        Hide(hub->enterCarButton);
        hub->ToggleButtonsActive(false, true);
        hub->carController = carIn;
    }
}

Coroutine ThirdPersonController::EnterCarEnum() {
    SetCapsule(cc.get(), false);
    VehicleController* car = carIn.get();
    if (!car) co_return;
    Ref<ReferencesInVehicle> refs = car->GetComponent<ReferencesInVehicle>();
    PlayDoorClip(car->gameObject());
    if (Animator* a = animator.get()) a->SetBool("inCar", true);
    if (Rig* layer = rig.get()) layer->SetEnabled(false);
    // Unlike on the bike, the limb targets are set and the rig rebuilt before the slide, so the
    // rig is already on while he moves to the seat.
    SetIKTargets(refs->leftHand, refs->rightHand, refs->leftFoot, refs->rightFoot, refs->leftHint, refs->rightHint);
    co_await NextFrame();

    if (RigBuilder* builder = rigBuilder.get()) builder->Build();
    if (Rig* layer = rig.get()) layer->SetEnabled(true);
    float elapsed = 0;
    // He is not parented to the car yet, so this slide runs in world space and the seat's pose is
    // read again in each pass to follow a moving car.
    const Vec3 startPosition = transform().position();
    const Quat startRotation = transform().rotation();
    while (elapsed < kCarSlide) {
        elapsed += Time::deltaTime();
        const float t = clamp01(elapsed / kCarSlide);
        // The car or its seat may disappear between frames, which ends the sequence here.
        if (!refs || !refs->playerPosition) co_return;
        transform().SetPosition(Vec3::Lerp(startPosition, refs->playerPosition->position(), t));
        transform().SetRotation(Nlerp(startRotation, refs->playerPosition->rotation(), t));
        co_await NextFrame();
    }
    if (!refs || !refs->playerPosition) co_return;
    transform().SetParent(refs->playerPosition.get(), true);
    // The car may have moved in the frame after the last pass, so the leftover offset is zeroed
    // once he hangs on the seat.
    transform().SetLocalPosition(Vec3::zero());
    transform().SetLocalRotation(Quat::identity());
    co_await WaitForSeconds(kCarSettle);
    SetIKLeftHand();
    SetIKRightHand();
}

void ThirdPersonController::ExitCar() {
    if (BikeCamera* cam = CameraOf(camera)) {
        cam->target = &transform();
        cam->cameraMode = kOrbitCameraMode;
        cam->height = kFootCameraHeight;
        cam->adjustDistance = 0;
    }
    // carIn is left set here, because ExitCarEnum needs it for the door clip and for the door's
    // position; it clears carIn itself at the end.
    StartCoroutine(ExitCarEnum());
    inCarro = false;
    if (MobileController* hub = mobileController.get()) {
        hub->ToggleButtonsActive(false, false);
        hub->carController = nullptr;
    }
}

Coroutine ThirdPersonController::ExitCarEnum() {
    if (Animator* a = animator.get()) a->SetBool("inCar", false);
    if (VehicleController* car = carIn.get()) PlayDoorClip(car->gameObject());
    SetIKLeftHand();
    SetIKRightHand();
    float elapsed = 0;
    const Vec3 startPosition = transform().position();
    while (elapsed < kDismountSlide) {
        elapsed += Time::deltaTime();
        const float t = clamp01(elapsed / kDismountSlide);
        // Looked up every pass: the car may still be rolling.
        VehicleController* car = carIn.get();
        Transform* door = car ? car->transform().Find("TriggerEnter") : nullptr;
        // The start point is fixed but the end follows the door, so he arrives beside a rolling
        // car. Without a TriggerEnter child he stays where he is and is only straightened.
        if (door) transform().SetPosition(Vec3::Lerp(startPosition, door->position(), t));
        Straighten(t);
        co_await NextFrame();
    }
    SetIKTargets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The capsule comes back only after the slide, when he has left the seat.
    SetCapsule(cc.get(), true);
    transform().SetParent(nullptr, true);
    carIn = nullptr;
}

} // namespace wc
