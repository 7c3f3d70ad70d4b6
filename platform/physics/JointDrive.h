#pragma once
#include <cmath>

#include "platform/core/Reflect.h"

namespace wc {

// A spring-damper that pulls one joint axis to its target. An infinite maximum force leaves the spring
// unbounded (and lets Bullet keep stiff springs stable); a finite one caps the push.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = INFINITY;

    bool active() const { return positionSpring > 0 || positionDamper > 0; }
    void Reflect(Reflector& r) {
        r.Field("positionSpring", positionSpring);
        r.Field("positionDamper", positionDamper);
        r.Field("maximumForce", maximumForce);
    }
    friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

} // namespace wc
