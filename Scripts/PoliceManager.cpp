/*
 * Brings vanished police cars back when the rider comes near the place where they stand. It does
 * the measuring for them, since a deactivated car no longer updates itself. The list is filled at
 * Start and cars added to the scene later are not searched for.
 */
#include "Scripts/PoliceManager.h"

#include "Scripts/PoliceCar.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(PoliceManager)

void PoliceManager::Reflect(Reflector& r) { r.Field("policeCars", policeCars); }

void PoliceManager::Start() {
    if (ThirdPersonController* rider = ThirdPersonController::instance.get()) playerTransform = &rider->transform();
    // Only the cars active now are managed: one switched off in the scene stays off.
    for (PoliceCar* car : gameObject().scene().FindObjectsOfType<PoliceCar>()) policeCars.push_back(car);
}

void PoliceManager::Update() {
    if (!playerTransform) return;
    const Vec3 rider = playerTransform->position();
    for (const Ref<PoliceCar>& ref : policeCars) {
        PoliceCar* car = ref.get();
        // Any listed car that is inactive comes back, whatever switched it off. One listed twice
        // is woken once, as the first call makes it active.
        if (car && !car->gameObject().activeSelf() && Vec3::Distance(car->transform().position(), rider) < kReactivateDistance)
            car->ReactivatePoliceCar();
    }
}

} // namespace wc
