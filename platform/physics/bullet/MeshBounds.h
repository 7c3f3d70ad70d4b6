#pragma once
// The box round a triangle mesh, handed to Bullet before it builds the mesh's shape, so it need not
// find it itself by sweeping every triangle six times.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace wc::bullet {

// Sets the box Bullet's triangle mesh shape would compute for `mesh` (its first part), to the last bit:
// the same extreme corners, met in the same order, with the shape's zero margin added the same way.
void PremakeMeshBounds(btTriangleIndexVertexArray& mesh);

} // namespace wc::bullet
