#pragma once
// The parts of a bike its controller moves: the handlebar, the front wheel that is seen and the two
// wheels that roll.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace wc {

class Reflector;

struct MotoGeometry {
    // Turned about the controller's RotationAxis by the steering animation.
    Ref<GameObject> handles;
    // Follows the front physics wheel; its first child is the mesh that spins.
    Ref<GameObject> fVisualWheel;
    Ref<GameObject> fPhysicsWheel;
    Ref<GameObject> rPhysicsWheel;

    void Reflect(Reflector& r);
};

} // namespace wc
