#pragma once
// The collision tree of a triangle mesh, built in one pass per level with each triangle's box figures
// worked out once, where Bullet's own builder works them out again at every level of the tree.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <memory>

namespace wc::bullet {

// Builds the quantised tree Bullet's builder would build for `shape` (made without one), node for node
// and bit for bit, and hangs it on the shape. The shape does not own the tree: keep it while the shape
// lives.
std::unique_ptr<btOptimizedBvh> BuildMeshBvh(btBvhTriangleMeshShape& shape);

} // namespace wc::bullet
