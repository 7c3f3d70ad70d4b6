#pragma once
// The two-bike trailer: a frame on two wheel colliders, slot rails, a hitch with its trigger and a
// support leg. Built from assets/props/trailer.json as the template "Trailer".
#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class Scene;

inline constexpr const char* kTrailerTemplateName = "Trailer";

// The trailer standing on the ground at `groundPoint` (under its axle), its hitch along `rotation`'s forward.
GameObject& SpawnTrailer(Scene& scene, Vec3 groundPoint, Quat rotation);

} // namespace wc
