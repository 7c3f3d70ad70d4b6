#pragma once
#include "platform/math/Vec3.h"

namespace wc {

class Collider;

struct ContactPoint {
    Vec3 point;
    // Points away from the other collider, towards the side receiving the event.
    Vec3 normal;
    // Negative while the surfaces overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace wc
