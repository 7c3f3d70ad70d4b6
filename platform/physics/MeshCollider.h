#pragma once
// Static triangle meshes (roads, ramps, buildings). On a kinematic body a mesh moves with it; on a dynamic
// body it is left out of the compound (Bullet cannot collide two concave meshes), with an error in the log.
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace wc {

class MeshCollider final : public Collider {
    WC_COMPONENT(MeshCollider)
public:
    const std::shared_ptr<CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<CollisionMesh> mesh);
    // A mesh of this collider's own; a triangle list whose indices do not fit is refused with an error.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);

    ColliderShape shape() const override;
    void Reflect(Reflector& r) override;

private:
    std::shared_ptr<CollisionMesh> mesh_;
};

} // namespace wc
