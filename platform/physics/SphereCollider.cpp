/*
 * Stores the ball's centre and radius, reports each change through ShapeChanged() and describes
 * itself by value on request.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

// Centre and radius go out unscaled; the object's scale is kept apart from the description.
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", center_);
    r.Field("radius", radius_);
}

} // namespace wc
