/*
 * Supplies the capsule geometry of a collider; setters store a value and report it through
 * ShapeChanged, and shape() corrects inconsistent values.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    // The caps alone need two radii: radius 0.5 with height 0.6 yields 1.0, while height_ keeps
    // 0.6.
    s.height = std::max(height_, 2 * radius_);
    // Reflect hands direction_ over without SetDirection's clamp, so the range is enforced again
    // here.
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", center_);
    r.Field("radius", radius_);
    r.Field("height", height_);
    r.Field("direction", direction_);
}

} // namespace wc
