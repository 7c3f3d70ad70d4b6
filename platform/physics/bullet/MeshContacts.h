#pragma once
// Contacts between a convex shape and a triangle mesh. Bullet's own pair walks the mesh's whole tree for
// the triangles under the shape's box in every substep; a car's two chassis boxes, its reach trigger and
// a bike's wheels did that against the city's street mesh all the time. Here each pair keeps the
// triangles of a box 1.5 m wider than the shape's and, while the shape's box stays inside it, hands
// those to Bullet's own triangle test instead: in the tree's order, so the contacts are Bullet's, point
// for point. (The triangle test drops every triangle whose box misses the shape's, which is all the kept
// ones the walk would not have met.) A body's compound that reaches no triangle is not visited child by
// child, and a trigger only asks whether it touches a triangle.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace wc::bullet {

// Makes the dispatcher use these pairs for every convex shape and every compound against a scaled
// triangle mesh.
void InstallMeshContacts(btCollisionDispatcher& dispatcher);

} // namespace wc::bullet
