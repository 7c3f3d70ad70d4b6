/*
 * A ball-shaped collider that holds a centre and radius in its object's frame and hands them out
 * as a shape description.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace wc {

class SphereCollider final : public Collider {
    WC_COMPONENT(SphereCollider)
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape shape() const override;
    void Reflect(Reflector& r) override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
};

} // namespace wc
