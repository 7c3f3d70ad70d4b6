// Rays in a region (see platform/physics/RayRegion.h). A short ray near the ground costs mostly Bullet's
// walk of the settled set (the whole static city) and of each street mesh's tree; a region walks both once
// for its box. A ray inside the box then walks the moving set as Bullet does, and tests the gathered
// settled objects in the order Bullet's walk meets them, with Bullet's own tests, so it finds the same hit.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/GatheredRay.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

// What is gathered lies this much beyond the box (m), so that a ray inside the box meets nothing else
// whatever the rounding of Bullet's tests.
constexpr float kRegionSlack = 0.05f;

} // namespace

void WorldState::BeginRayRegion(Vec3 lo, Vec3 hi) {
    Flush();
    WheelReach& region = rayRegion_;
    region.lo = ToBt(lo);
    region.hi = ToBt(hi);
    region.settled.clear();
    region.triangles.clear();
    const btVector3 slack(kRegionSlack, kRegionSlack, kRegionSlack);
    const btVector3 gatherLo = region.lo - slack, gatherHi = region.hi + slack;

    // The settled leaves in the box, in the order of Bullet's ray walk (a node's second child first).
    struct Gather final : btDbvt::ICollide {
        std::vector<const btDbvtNode*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override { out->push_back(leaf); }
    } gather;
    const btDbvt& settled = broadphase_.m_sets[1];
    regionLeaves_.clear();
    gather.out = &regionLeaves_;
    if (settled.m_root) settled.collideTV(settled.m_root, btDbvtVolume::FromMM(gatherLo, gatherHi), gather);

    struct Keep final : btTriangleCallback {
        std::vector<WheelReach::Triangle>* out = nullptr;
        void processTriangle(btVector3* t, int part, int index) override { out->push_back({{t[0], t[1], t[2]}, part, index}); }
    } keep;
    keep.out = &region.triangles;
    for (const btDbvtNode* leaf : regionLeaves_) {
        const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        WheelReach::Candidate c{proxy, false, 0, 0, btTransform::getIdentity(), btVector3(1, 1, 1)};
        if (IsStaticMesh(o)) {
            const auto* shape = static_cast<const btScaledBvhTriangleMeshShape*>(o->getCollisionShape());
            c.mesh = true;
            c.toMesh = o->getWorldTransform().inverse();
            c.scale = shape->getLocalScaling();
            btVector3 meshLo, meshHi;
            MeshBox(c.toMesh, c.scale, gatherLo, gatherHi, meshLo, meshHi);
            c.first = static_cast<int>(region.triangles.size());
            shape->getChildShape()->processAllTriangles(&keep, meshLo - slack, meshHi + slack);
            c.last = static_cast<int>(region.triangles.size());
        }
        region.settled.push_back(c);
    }
    // Proxies join the settled set only in the broadphase's pass (which counts itself) and leave it when
    // they move or go: while both figures stand, the settled set is the one gathered.
    regionParse_ = broadphase_.m_pid;
    regionSettled_ = settled.m_leaves;
    region.valid = true;
}

bool WorldState::CastInRegion(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    const WheelReach& region = rayRegion_;
    if (!region.valid || broadphase_.m_pid != regionParse_ || broadphase_.m_sets[1].m_leaves != regionSettled_)
        return false;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    for (int i = 0; i < 3; ++i)
        if (lo[i] < region.lo[i] || hi[i] > region.hi[i]) return false;
    RayWalk ray(from, to);  // not const: Bullet's walk takes the signs as they are
    // The moving set, walked as Bullet walks it.
    struct Moving final : btDbvt::ICollide {
        const RayWalk* ray = nullptr;
        btCollisionWorld::RayResultCallback* result = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* o = static_cast<btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf->data)->m_clientObject);
            TestObject(*ray, o, nullptr, nullptr, *result);
        }
    } moving;
    moving.ray = &ray;
    moving.result = &result;
    const btDbvt& set = broadphase_.m_sets[0];
    set.rayTestInternal(set.m_root, from, to, ray.inverse, ray.signs, ray.lambdaMax, btVector3(0, 0, 0),
                        btVector3(0, 0, 0), regionStack_, moving);
    // Then the settled set: of the gathered leaves, those Bullet's walk would reach.
    for (const WheelReach::Candidate& c : region.settled) {
        if (!ray.Crosses(c.proxy->leaf)) continue;
        TestObject(ray, static_cast<btCollisionObject*>(c.proxy->m_clientObject), &c, region.triangles.data(), result);
    }
    return true;
}

} // namespace wc::bullet
