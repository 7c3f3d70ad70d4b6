/*
 * Moves an object that enters the trigger to the point LandingFor finds, keeping its heading, and
 * stops its motion. The work is done on the root of the collider's hierarchy, so the whole object
 * is moved and not just the part that touched.
 */
#include "Scripts/FallRescue.h"

#include <cmath>

#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/ai/NavMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace wc {

WC_REGISTER_COMPONENT(FallRescue)

void FallRescue::Reflect(Reflector& r) {
    r.Field("fallback", fallback);
    r.Field("searchMetres", searchMetres);
    r.Field("lift", lift);
}

Vec3 FallRescue::LandingFor(Vec3 at) const {
    const NavMesh* mesh = gameObject().scene().FindSystem<NavMesh>();
    // With the default 80 the radius goes through 80, 160, 320 and 640 metres before the fallback
    // is used.
    Vec3 street;
    // Looked for at street level, above the fall, then ever wider.
    for (float search = searchMetres; mesh && search <= searchMetres * 8; search *= 2)
        if (mesh->NearestPoint({at.x, 0, at.z}, street, search)) return street + Vec3{0, lift, 0};
    return fallback + Vec3{0, lift, 0};
}

void FallRescue::OnTriggerEnter(Collider& other) {
    Transform& root = other.transform().root();
    if (&root.gameObject() == &gameObject()) return;
    if (&root == lastRescued_ && Time::frameCount() == lastFrame_) return;
    lastRescued_ = &root;
    lastFrame_ = Time::frameCount();
    if (auto* rider = root.gameObject().GetComponent<ThirdPersonController>(); rider && rider->isRagdolled()) rider->DisableRagdoll();
    const Vec3 forward = root.forward();
    // Only the turn about the vertical axis is kept, so a tumbling bike lands upright: forward (1,
    // 0, 0) gives 90 degrees.
    const float yaw = std::atan2(forward.x, forward.z) * 57.29578f;
    const Vec3 landing = LandingFor(root.position());
    Log::Info(root.gameObject().name + " caiu do mapa e voltou para a rua");
    root.SetPositionAndRotation(landing, Quat::Euler(0, yaw, 0));
    // Without this the bodies would carry their falling speed into the new place.
    for (RigidBody* body : root.gameObject().GetComponentsInChildren<RigidBody>(true)) {
        body->SetVelocity(Vec3::zero());
        body->SetAngularVelocity(Vec3::zero());
    }
}

} // namespace wc
