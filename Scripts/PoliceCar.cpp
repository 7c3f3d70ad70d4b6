/*
 * Update switches between waiting and chasing through isChasing, steering the VehicleAI while the
 * chase lasts. StopChase deactivates the whole object, which also ends its updates, so the car
 * can't wake itself and needs an outside call to ReactivatePoliceCar.
 */
#include "Scripts/PoliceCar.h"

#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/ai/VehicleAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace wc {

WC_REGISTER_COMPONENT(PoliceCar)

void PoliceCar::Reflect(Reflector& r) { r.Op("ReactivatePoliceCar", &PoliceCar::ReactivatePoliceCar); }

void PoliceCar::Start() {
    aiController = GetComponent<VehicleAI>();
    // The rider is looked up once; if there is none yet, the car stays idle.
    if (ThirdPersonController* rider = ThirdPersonController::instance.get()) playerTransform = &rider->transform();
}

void PoliceCar::Update() {
    if (!playerTransform) return;
    const float d = Vec3::Distance(transform().position(), playerTransform->position());
    // The start and give-up distances differ, so a chase begun at 14 m goes on at 40 m.
    if (d < playerDetectionDistance && !isChasing) {
        isChasing = true;
        aiController->target = playerTransform.get();
        aiController->SwitchMode(VehicleAIMode::FollowTarget);
        Log::Info(gameObject().name + " começou a perseguir o player!");
    }
    if (!isChasing) return;
    aiController->DriveToDestination(playerTransform->position());
    const RigidBody* body = aiController->vehicleRigidBody.get();
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    // Both conditions must hold without a break: one frame of moving or of being nearer clears the
    // timer. A car without a body counts as standing.
    if (d > playerLostDistance && speed < kStandingStill) {
        stoppedTimer += Time::deltaTime();
        if (stoppedTimer >= maxStoppedTime) StopChase();
    } else {
        stoppedTimer = 0;
    }
}

void PoliceCar::StopChase() {
    Log::Info(gameObject().name + " desistiu da perseguição.");
    isChasing = false;
    stoppedTimer = 0;
    gameObject().SetActive(false);
}

void PoliceCar::ReactivatePoliceCar() {
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    // Cleared again because other code may have switched the car off in the middle of a chase.
    isChasing = false;
    stoppedTimer = 0;
    Log::Info(gameObject().name + " foi reativada no mapa.");
}

} // namespace wc
