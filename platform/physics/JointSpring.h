#pragma once
#include "platform/core/Reflect.h"

namespace wc {

// A wheel's suspension spring: newtons per metre, newtons per metre per second, and the rest position as
// a fraction of the travel (0 = hanging fully out, 1 = fully in).
struct JointSpring {
    float spring = 30000;
    float damper = 3000;
    float targetPosition = 0.5f;

    void Reflect(Reflector& r) {
        r.Field("spring", spring);
        r.Field("damper", damper);
        r.Field("targetPosition", targetPosition);
    }
};

} // namespace wc
