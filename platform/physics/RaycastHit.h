#pragma once
#include "platform/math/Vec3.h"

namespace wc {

class Collider;
class RigidBody;
class Transform;

// What a ray or sphere cast hit. The pointers are valid until the end of the frame.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Transform* transform = nullptr;  // the collider's object
};

} // namespace wc
