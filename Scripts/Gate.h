#pragma once
// A sliding gate: it eases open while the rider is within 5.5 m of where it stood closed, and eases shut
// again once he is farther. The open position is a fixed point of the gate's parent frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec3.h"

namespace wc {

class Gate : public Behaviour {
    WC_COMPONENT(Gate)
public:
    void Start() override;
    void Update() override;

private:
    Vec3 startPosition;
    Vec3 globalStartpos;
    Ref<Transform> player;
};

} // namespace wc
