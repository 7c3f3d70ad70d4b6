#pragma once
#include "platform/core/Reflect.h"

namespace wc {

// A joint limit: metres for linear axes, degrees for angular ones.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;

    void Reflect(Reflector& r) {
        r.Field("limit", limit);
        r.Field("bounciness", bounciness);
        r.Field("contactDistance", contactDistance);
    }
    friend bool operator==(const SoftJointLimit&, const SoftJointLimit&) = default;
};

} // namespace wc
