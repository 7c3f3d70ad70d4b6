#pragma once
// Where the rider sits on a vehicle and where his hands and feet go: every bike and car carries one on
// its root object, so the rider needs nothing else to know about the model he climbs on.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace wc {

class ReferencesInVehicle : public Component {
    WC_COMPONENT(ReferencesInVehicle)
public:
    Ref<Transform> leftHand;
    // On a bike this is the throttle grip: it carries a parent constraint whose first source offset the
    // rider rolls while the throttle is held.
    Ref<Transform> rightHand;
    Ref<Transform> leftFoot;
    Ref<Transform> rightFoot;
    // The rider's origin and orientation when seated; he is parented to it while seated.
    Ref<Transform> playerPosition;
    Ref<Transform> leftHint;
    Ref<Transform> rightHint;

    void Reflect(Reflector& r) override;
};

} // namespace wc
