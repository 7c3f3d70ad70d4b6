#pragma once
// What a behaviour receives in OnCollisionEnter: the other side of a new contact. Valid during the call.
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/ContactPoint.h"

namespace wc {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;      // the other collider
    RigidBody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    Transform* transform = nullptr;    // the other collider's transform
    // The other side's velocity minus this side's, at the first contact point, just before the impact.
    // Its length is the impact speed.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    // Total impulse the contact gave this side in the step it began (N·s).
    Vec3 impulse;
};

} // namespace wc
