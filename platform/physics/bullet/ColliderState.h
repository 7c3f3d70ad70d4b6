#pragma once
// A live collider inside a world: its Bullet shape and, unless it is a compound child of a body, its own
// collision object.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstdint>
#include <memory>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ColliderShape.h"

namespace wc {
class Collider;
class GameObject;
class Transform;
}

namespace wc::bullet {

struct BodyState;

struct ColliderState {
    Collider* collider = nullptr;
    const GameObject* gameObject = nullptr;  // the collider's object and transform, looked up once
    const Transform* transform = nullptr;
    std::uint64_t id = 0;
    bool trigger = false;
    bool character = false;
    int layer = 0;

    ColliderShape desc;       // as built
    Vec3 scale = Vec3::one(); // object's scale as built
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> meshTree;  // keeps a shared mesh's tree alive while the shape uses it

    // Own object: static colliders, triggers and character capsules.
    std::unique_ptr<btCollisionObject> object;
    int ownedIndex = -1;  // its entry in the world's list of own objects
    Vec3 lastPos;
    Quat lastRot;
    Vec3 lastScale = Vec3::one();

    // Attached body: a compound child (no own object) or a trigger that follows the body.
    BodyState* body = nullptr;
    int childIndex = -1;
    // Compound child: its object's pose in the body object's frame, from local transforms so that it
    // does not drift, and the shape's pose there (centre included).
    Vec3 relPos;
    Quat relRot;
    btTransform childLocal = btTransform::getIdentity();

    bool pending = true;  // attachment to be decided by the next flush
};

} // namespace wc::bullet
