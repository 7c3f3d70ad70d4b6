#pragma once
// Base of every shape that takes part in collisions and queries. A collider belongs to the nearest rigid
// body on its object or above it; colliders under one body form that body's compound shape. A collider
// with no body above it is static, and moves only when code moves its transform.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicMaterial.h"

namespace wc {

class RigidBody;
namespace bullet { struct ColliderState; class WorldState; }

class Collider : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Triggers report overlaps (enter, stay, exit) and never push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shared with every collider that holds the same material; empty = the default surface.
    const std::shared_ptr<PhysicMaterial>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

    // The body this collider moves with, or nullptr for a static collider.
    RigidBody* attachedRigidbody() const;
    // World-space box around the shape (empty at the object's position while inactive).
    Bounds bounds() const;

    virtual ColliderShape shape() const = 0;
    void Reflect(Reflector& r) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;
    // Geometry setters call this: the world rebuilds the shape before its next step or query.
    void ShapeChanged();
    // The character capsule is its own kinematic object and never joins a body's compound.
    virtual bool joinsRigidBody() const { return true; }
    bullet::ColliderState* colliderState() const { return state_; }

private:
    friend class bullet::WorldState;
    void Register();
    void Unregister();

    bool enabled_ = true;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    bullet::ColliderState* state_ = nullptr;
};

} // namespace wc
