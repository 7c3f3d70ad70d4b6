/*
 * A box collider, by default a one-metre cube centred on its object's origin, whose setters
 * announce each change to the base class.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace wc {

class BoxCollider final : public Collider {
    WC_COMPONENT(BoxCollider)
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

    ColliderShape shape() const override;
    void Reflect(Reflector& r) override;

private:
    Vec3 center_;
    Vec3 size_ = Vec3::one();
};

} // namespace wc
