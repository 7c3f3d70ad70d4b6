/*
 * Supplies the box geometry of a collider. Each setter stores its value and then calls
 * ShapeChanged, so a registered collider is rebuilt from shape(); Reflect passes the base fields
 * before the box's own.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", center_);
    r.Field("size", size_);
}

} // namespace wc
