#pragma once
// The seam information of a triangle mesh: for every edge two triangles share, the angle between them
// and which way it folds, so a contact sliding across the edge is not knocked up by the edge itself.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

namespace wc::bullet {

// Fills `seams` for the mesh's triangles and hangs it on the shape, exactly as Bullet's
// btGenerateInternalEdgeInfo would (the same entries, bit for bit), but finds the neighbours of each
// triangle through a table of its corners instead of asking the tree once a triangle.
void BuildMeshSeams(btBvhTriangleMeshShape& shape, btTriangleInfoMap& seams);

} // namespace wc::bullet
