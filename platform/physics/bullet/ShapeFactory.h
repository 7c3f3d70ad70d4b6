#pragma once
// Bullet shapes from collider descriptions, and the mass figures a compound needs from them.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>
#include <string>

#include "platform/math/Vec3.h"
#include "platform/physics/ColliderShape.h"

namespace wc::bullet {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null: nothing to build (the error says why)
    std::shared_ptr<void> meshTree;
    std::string error;
};

// Builds a mesh's collision tree and the edge information that smooths its seams now, while the scene is
// being built, rather than at the first step or query of the game. A broken mesh is left for its
// collider to report.
void PrepareMeshTree(const CollisionMesh& mesh);
// The shape without its centre offset, with the object's scale applied to its dimensions.
BuiltShape BuildShape(const ColliderShape& desc, Vec3 scale);
// Where the shape sits in its object's (unscaled) frame.
btTransform CenterOffset(const ColliderShape& desc, Vec3 scale);
// Cubic metres (0 for meshes), for sharing a body's mass among its colliders.
float Volume(const ColliderShape& desc, Vec3 scale);
// Principal moments about the shape's centre, in its own axes.
btVector3 LocalInertia(const ColliderShape& desc, Vec3 scale, float mass);
// Whether a world point lies inside the solid shape placed at shapeWorld (meshes have no inside).
bool ContainsPoint(const ColliderShape& desc, Vec3 scale, const btTransform& shapeWorld, const btVector3& point);

} // namespace wc::bullet
