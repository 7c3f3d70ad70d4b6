#pragma once
// Triangles for static mesh colliders (city blocks, ramps), shared by every collider that uses them. The
// collision tree is built once, on first use, and kept with the mesh; change the lists only before that.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"

namespace wc {

struct CollisionMesh {
    std::string name;
    std::vector<Vec3> vertices;
    // Three indices a triangle, into vertices.
    std::vector<int> indices;

    // Built by the physics adapter; opaque to everyone else.
    mutable std::shared_ptr<void> collisionTree;
};

} // namespace wc
