#pragma once
// The grip of a bike model's two physics wheels: each wheel's material, and the (static, dynamic)
// friction pair the riding step writes into it and uses to scrub the wheel's sideways speed.
#include <memory>

#include "platform/math/Vec2.h"
#include "platform/physics/PhysicMaterial.h"

namespace wc {

class Reflector;

struct WheelFrictionSettings {
    std::shared_ptr<PhysicMaterial> fPhysicMaterial;
    std::shared_ptr<PhysicMaterial> rPhysicMaterial;
    // x = static friction, y = dynamic friction.
    Vec2 fFriction;
    Vec2 rFriction;

    void Reflect(Reflector& r);
};

} // namespace wc
