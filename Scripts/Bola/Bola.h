#pragma once
// A ball that jumps away from whatever on the player's layers touches it: an impulse of `forca` along
// the line from the toucher to the ball's centre.
#include "platform/core/Behaviour.h"

namespace wc {

class RigidBody;

class Bola : public Behaviour {
    WC_COMPONENT(Bola)
public:
    float forca = 10;
    int layerPlayer = 0;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<RigidBody> rb;
};

} // namespace wc
