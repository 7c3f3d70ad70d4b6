#pragma once
#include "platform/math/Vec3.h"

namespace wc {

class Collider;

// Where a wheel touches the ground, as of the last physics step.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;
    Vec3 sidewaysDir;
    float force = 0;         // suspension force, newtons
    float forwardSlip = 0;   // tyre surface speed minus ground speed along forwardDir, m/s
    float sidewaysSlip = 0;  // sideways sliding speed, m/s
    Collider* collider = nullptr;
};

} // namespace wc
