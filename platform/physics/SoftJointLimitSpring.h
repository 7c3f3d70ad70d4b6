#pragma once
#include "platform/core/Reflect.h"

namespace wc {

// With a spring, a limit is soft: past it the joint is pushed back by spring and damper instead of a hard
// stop. Zero spring means a hard limit.
struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;

    void Reflect(Reflector& r) {
        r.Field("spring", spring);
        r.Field("damper", damper);
    }
    friend bool operator==(const SoftJointLimitSpring&, const SoftJointLimitSpring&) = default;
};

} // namespace wc
