#pragma once
#include "platform/physics/Collider.h"

namespace wc {

class CapsuleCollider final : public Collider {
    WC_COMPONENT(CapsuleCollider)
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included; never less than the diameter.
    float height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule in its object's frame: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int direction);

    ColliderShape shape() const override;
    void Reflect(Reflector& r) override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace wc
