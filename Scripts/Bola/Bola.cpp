#include "Scripts/Bola/Bola.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace wc {

WC_REGISTER_COMPONENT(Bola)

namespace {
// Below this the toucher sits at the ball's centre and there is no way to push it.
constexpr float kMinPushLength = 0.00001f;
} // namespace

void Bola::Reflect(Reflector& r) {
    r.Field("forca", forca);
    r.Field("layerPlayer", layerPlayer);
}

void Bola::Start() { rb = GetComponent<RigidBody>(); }

void Bola::OnCollisionEnter(const Collision& collision) {
    if (!(layerPlayer & (1 << collision.gameObject->layer))) return;
    Vec3 v = transform().position() - collision.transform->position();
    v = v.magnitude() > kMinPushLength ? v.normalized() : Vec3::zero();
    if (RigidBody* body = rb.get()) body->AddForce(v * forca, ForceMode::Impulse);
}

} // namespace wc
