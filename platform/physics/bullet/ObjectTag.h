#pragma once
// Every Bullet collision object of a world says what it stands for: userIndex holds the kind, userPointer
// the record. A body's compound stands for the body (child index = its collider); every other object is
// one collider (a static collider, a trigger or a character capsule).
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace wc::bullet {

struct BodyState;
struct ColliderState;

enum class TagKind : int { None = 0, Body = 1, Collider = 2 };

inline TagKind KindOf(const btCollisionObject* o) { return static_cast<TagKind>(o->getUserIndex()); }
inline BodyState* BodyOf(const btCollisionObject* o) {
    return KindOf(o) == TagKind::Body ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}
inline ColliderState* ColliderOf(const btCollisionObject* o) {
    return KindOf(o) == TagKind::Collider ? static_cast<ColliderState*>(o->getUserPointer()) : nullptr;
}

} // namespace wc::bullet
