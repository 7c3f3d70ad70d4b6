#include "Scripts/Gate.h"

#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(Gate)

namespace {
constexpr float kOpenWithin = 5.5f;
// Where the gate stands open, in its parent's frame (the frame is scaled so this is a gate's width).
constexpr float kOpenZ = -41.1f;
} // namespace

void Gate::Start() {
    startPosition = transform().localPosition();
    globalStartpos = transform().position();
}

void Gate::Update() {
    ThirdPersonController* rider = ThirdPersonController::instance.get();
    if (!rider) return;
    if (!player) {
        // The first frame only finds the rider; the gate reacts from the next.
        player = &rider->transform();
        return;
    }
    const float d = Vec3::Distance(player->position(), globalStartpos);
    const Vec3 target = d < kOpenWithin ? Vec3{startPosition.x, 0, kOpenZ} : startPosition;
    transform().SetLocalPosition(Vec3::Lerp(transform().localPosition(), target, Time::deltaTime()));
}

} // namespace wc
