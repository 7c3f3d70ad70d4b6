#pragma once
// A collider's geometry in its object's frame, before the object's scale. The physics world builds its
// shape from this description and rebuilds it when the description changes.
#include "platform/math/Vec3.h"

namespace wc {

struct CollisionMesh;

struct ColliderShape {
    enum class Kind : int { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 size = Vec3::one();  // box
    float radius = 0.5f;      // sphere, capsule
    float height = 2.0f;      // capsule, end to end
    int direction = 1;        // capsule axis: 0 = x, 1 = y, 2 = z
    const CollisionMesh* mesh = nullptr;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

} // namespace wc
