// The fall: the animated body turns into a ragdoll thrown with the bike's momentum, lies for 3 s (or,
// every fourth fall, until the advert's reward) and stands up where the hips came to rest.
#include <cmath>

#include "Scripts/MonetizationManager.h"
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"

#include "platform/ui/Text.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace wc {

namespace {
constexpr float kFallTime = 3;
constexpr int kFallsPerAdvert = 4;
constexpr const char* kRagdolledReward = "Ragdolled";
// Standing up, the feet go on the ground under the hips, looked for this far down from them.
constexpr float kStandProbeLength = 2.5f;
constexpr int kOrbitCameraMode = 1;
constexpr float kFootCameraHeight = 1.5f;

// Animated, the bones carry no collision: seated, they would rub on the bike's own colliders (which the
// bike takes for a crash), and on foot the capsule already does the bumping.
void SetBoneCollision(const std::vector<Ref<RigidBody>>& bodies, bool on) {
    for (const auto& body : bodies)
        if (RigidBody* rb = body.get())
            for (Collider* c : rb->gameObject().GetComponents<Collider>()) c->SetEnabled(on);
}

void ShowIndicator(MobileController* hub, bool visible) {
    if (hub && hub->ragdolled) hub->ragdolled->SetActive(visible);
}

} // namespace

void ThirdPersonController::ActiveRagdollOnColision() {
    Animator* a = animator.get();
    if (a) a->SetBool("inMoto", false);
    ragdolled = true;
    // A mount still sliding him onto the seat would pull the falling body back onto the bike.
    StopAllCoroutines();
    SetIKLeftHand();
    SetIKRightHand();
    SetIKTargets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (CharacterController* capsule = cc.get()) capsule->SetEnabled(false);
    if (a) a->SetEnabled(false);
    transform().SetParent(nullptr, true);
    EnableRagdoll();
    for (const auto& body : rigidBodies)
        if (RigidBody* rb = body.get()) rb->SetVelocity(throwVelocity_);
    inMoto = false;
    if (MotoController* bike = motoIn.get()) bike->inMoto = false;
    if (MobileController* hub = mobileController.get()) {
        hub->ToggleButtonsActive(false, false);
        hub->motoController = nullptr;
        // The read-outs go with him: a speed and a wheelie angle over a fallen rider read as a frozen game.
        if (hub->speedoMeter) hub->speedoMeter->text.clear();
        if (hub->angleWheelie) hub->angleWheelie->text.clear();
    }
    if (BikeCamera* cam = camera ? camera->GetComponent<BikeCamera>() : nullptr) {
        cam->target = &transform();
        cam->cameraMode = kOrbitCameraMode;
        cam->height = kFootCameraHeight;
    }
    StartCoroutine(RagdollTimer());
}

void ThirdPersonController::EnableRagdoll() {
    SetBoneCollision(rigidBodies, true);
    for (const auto& body : rigidBodies)
        if (RigidBody* rb = body.get()) rb->SetKinematic(false);
    if (Animator* a = animator.get()) a->SetEnabled(false);
    if (CharacterController* capsule = cc.get()) capsule->SetEnabled(false);
}

void ThirdPersonController::DisableRagdoll() {
    Animator* a = animator.get();
    // First, so that the probe for the ground below finds the world and not his own limbs.
    SetBoneCollision(rigidBodies, false);
    if (Transform* hips = a ? a->GetBoneTransform(HumanBone::Hips) : nullptr) {
        hips->SetParent(nullptr, true);
        Vec3 stand = hips->position();
        // His feet go on whatever lies below the hips (the road, a car's roof), not at hip height.
        RaycastHit hit;
        if (Physics::Raycast(stand, Vec3::down(), hit, kStandProbeLength, Physics::AllLayers,
                             QueryTriggerInteraction::Ignore))
            stand.y = hit.point.y;
        transform().SetPosition(stand);
        transform().SetRotation(Quat::Euler(0, hips->eulerAngles().y, 0));
        hips->SetParent(&transform(), true);
    }
    for (const auto& body : rigidBodies)
        if (RigidBody* rb = body.get()) rb->SetKinematic(true);
    if (a) a->SetEnabled(true);
    if (CharacterController* capsule = cc.get()) capsule->SetEnabled(true);
    ragdolled = false;
    verticalVelocity = 0;
    if (MotoController* bike = motoIn.get()) {
        bike->SetEnabled(true);
        motoIn = nullptr;
    }
    SetIKLeftHand();
    SetIKRightHand();
}

Coroutine ThirdPersonController::RagdollTimer() {
    ShowIndicator(mobileController.get(), true);
    ragdolledTimes += 1;
    co_await WaitForSeconds(kFallTime);
    // Every fourth fall he gets up with the advert's reward; the advert layer stands him up itself
    // when no advert can be had. A scene without one (the test track) has no advert to wait for.
    MonetizationManager* adverts = MonetizationManager::instance.get();
    if (ragdolledTimes == kFallsPerAdvert && adverts) {
        ragdolledTimes = 0;
        adverts->ShowInterstitialAd(kRagdolledReward);
    } else {
        if (ragdolledTimes == kFallsPerAdvert) ragdolledTimes = 0;
        DisableRagdoll();
    }
    ShowIndicator(mobileController.get(), false);
}

} // namespace wc
