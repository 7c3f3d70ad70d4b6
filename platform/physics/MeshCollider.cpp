/*
 * Gives a collider its triangle mesh, either shared between colliders or built from raw lists.
 * SetMesh checks the lists, wraps them in a new CollisionMesh and passes that to SetSharedMesh,
 * which prepares the collision tree before announcing the new shape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/bullet/ShapeFactory.h"

namespace wc {

WC_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::SetSharedMesh(std::shared_ptr<CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    // A city's mesh takes a while to prepare for collisions: that belongs with building the scene, not
    // with the first frame that queries it.
    if (mesh_) bullet::PrepareMeshTree(*mesh_);
    // Comes last, so whoever reacts to the change finds the new mesh in place with its tree
    // prepared. A null mesh is announced too.
    ShapeChanged();
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    const std::string where = gameObject().path() + ": mesh collider: ";
    // Zero is a multiple of three, so an empty list needs its own test. Checks run before anything
    // is stored: a refused list leaves the previous mesh in use.
    if (indices.empty() || indices.size() % 3 != 0) {
        Log::Error(where + "needs whole triangles, got " + std::to_string(indices.size()) + " indices");
        return false;
    }
    for (int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Log::Error(where + "index " + std::to_string(i) + " is outside its " + std::to_string(vertices.size()) +
                       " vertices");
            return false;
        }
    }
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->name = gameObject().path();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    SetSharedMesh(std::move(mesh));
    return true;
}

// The description borrows the mesh; mesh_ keeps the ownership. Descriptions compare the pointer,
// not the triangles, so two made from the same mesh are equal even if its lists were edited in
// between.
ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_.get();
    return s;
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("sharedMesh", mesh_);
}

} // namespace wc
