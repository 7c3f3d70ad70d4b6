#pragma once
// A ray tested against objects gathered ahead of it, the way Bullet's own ray walk tests each object it
// meets, so that it finds the same hit: the wheels' rays (WheelRays.cpp) and rays in a region
// (RayRegion.cpp).
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/ObjectTag.h"
#include "platform/physics/bullet/WheelReach.h"

namespace wc::bullet {

// A settled street or ground mesh, whose triangles near the rays are gathered.
inline bool IsStaticMesh(const btCollisionObject* o) {
    const ColliderState* c = ColliderOf(o);
    return c && !c->body && !c->character && o->getCollisionShape()->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// A box in a mesh's own unscaled frame that holds a world box, where Bullet's ray test meets its triangles.
inline void MeshBox(const btTransform& toMesh, const btVector3& scale, const btVector3& lo, const btVector3& hi, btVector3& meshLo,
             btVector3& meshHi) {
    const btVector3 center = toMesh * ((lo + hi) * btScalar(0.5));
    const btMatrix3x3 turn = toMesh.getBasis().absolute();
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btVector3 extent(turn[0].dot(half), turn[1].dot(half), turn[2].dot(half));
    const btVector3 a = (center - extent) / scale, b = (center + extent) / scale;
    meshLo = a;
    meshLo.setMin(b);
    meshHi = a;
    meshHi.setMax(b);
}

// The ray's part of Bullet's own ray walk: its direction's inverse, signs and length.
struct RayWalk {
    btVector3 from, to, inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
    RayWalk(const btVector3& f, const btVector3& t) : from(f), to(t) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            signs[i] = inverse[i] < 0.0;
        }
        lambdaMax = dir.dot(to - from);
    }
    bool Crosses(const btDbvtNode* leaf) const {
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
    }
};

// What Bullet's ray test does with a triangle of a scaled mesh: the normal turned into the world.
struct MeshRay final : btTriangleRaycastCallback {
    btCollisionWorld::RayResultCallback* result;
    const btCollisionObject* object;
    const btTransform* pose;  // read only for a hit
    MeshRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback* r, const btCollisionObject* o,
            const btTransform& p)
        : btTriangleRaycastCallback(from, to, r->m_flags), result(r), object(o), pose(&p) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = pose->getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(object, &shapeInfo, hitNormalWorld, hitFraction);
        return result->addSingleResult(rayResult, true);
    }
};

// A moving object, as Bullet's ray walk tests it (kept out of line: the ray loops call TestObject often).
[[gnu::noinline]] inline void TestMoving(const RayWalk& ray, btCollisionObject* o, btCollisionWorld::RayResultCallback& result) {
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(ray.from);
    toPose.setOrigin(ray.to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), result);
}

// One broadphase object for the ray, as Bullet's ray walk treats each object it meets.
inline void TestObject(const RayWalk& ray, btCollisionObject* o, const WheelReach::Candidate* gathered,
                const WheelReach::Triangle* triangles, btCollisionWorld::RayResultCallback& result) {
    if (result.m_closestHitFraction == btScalar(0.f)) return;
    if (!result.needsCollision(o->getBroadphaseHandle())) return;
    if (!gathered || !gathered->mesh) {
        TestMoving(ray, o, result);
        return;
    }
    const btTransform& pose = o->getWorldTransform();
    const btVector3 fromLocal = gathered->toMesh * ray.from;
    const btVector3 toLocal = gathered->toMesh * ray.to;
    MeshRay callback(fromLocal / gathered->scale, toLocal / gathered->scale, &result, o, pose);
    callback.m_hitFraction = result.m_closestHitFraction;
    // Bullet's triangle test only reads the corners it is handed.
    for (int i = gathered->first; i < gathered->last; ++i) {
        const WheelReach::Triangle& t = triangles[i];
        callback.processTriangle(const_cast<btVector3*>(t.vertices), t.part, t.index);
    }
}

} // namespace wc::bullet
