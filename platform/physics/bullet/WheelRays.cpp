// Wheel rays against what each wheel gathered for the step (see WheelReach.h).
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/GatheredRay.h"
#include "platform/physics/bullet/ObjectTag.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

// Beyond the ray's own travel in the step, the gathered box is this much wider (m), and what is gathered
// lies within a further margin: a body that comes to rest inside the box in the middle of a step, and so
// leaves the walk of moving objects, moves less than that in its last step.
constexpr float kReachSlack = 0.05f;
constexpr float kSettleSlack = 0.05f;

} // namespace

void WorldState::GatherWheelReaches(float dt) {
    std::vector<WheelState*>& driven = reachWheels_;
    carReaches_.clear();
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (b.wheels.empty()) continue;
        const bool awake = !b.body->isStaticOrKinematicObject() && b.body->isActive();
        driven.clear();
        const btTransform pose = awake ? b.ObjectPose() : btTransform::getIdentity();
        for (WheelState* w : b.wheels) {
            w->reach.valid = false;
            if (awake && w->wheel->isActivated()) {
                PlaceWheelReach(*w, pose, dt);
                driven.push_back(w);
            }
        }
        if (!driven.empty()) GatherWheelReach(driven);
    }
}

void WorldState::PlaceWheelReach(WheelState& w, const btTransform& bodyPose, float dt) {
    const WheelCollider& wheel = *w.wheel;
    const btRigidBody& body = *w.body->body;
    const btTransform frame = bodyPose * w.local;
    const btVector3 from = frame * ToBt(wheel.center());
    const btVector3 to = from - frame.getBasis().getColumn(1) * (std::max(wheel.suspensionDistance(), 0.0f) +
                                                                 std::max(wheel.radius(), 0.01f));
    // How far the ray's ends can go in the step: the body's speed at them, and what gravity adds.
    const btVector3 com = body.getCenterOfMassPosition();
    const btScalar arm = std::max((from - com).length(), (to - com).length());
    const btScalar travel = (body.getLinearVelocity().length() + body.getAngularVelocity().length() * arm) * dt +
                            body.getGravity().length() * dt * dt + kReachSlack;
    WheelReach& reach = w.reach;
    reach.lo = from;
    reach.lo.setMin(to);
    reach.hi = from;
    reach.hi.setMax(to);
    reach.lo -= btVector3(travel, travel, travel);
    reach.hi += btVector3(travel, travel, travel);
}

// One walk of the broadphase and of each mesh's tree for all the car's wheels: what lies within the box
// around all their reaches, which each wheel then sorts for its own, keeping the order of the walk.
void WorldState::GatherWheelReach(const std::vector<WheelState*>& wheels) {
    const btVector3 slack(kSettleSlack, kSettleSlack, kSettleSlack);
    btVector3 lo = wheels.front()->reach.lo, hi = wheels.front()->reach.hi;
    for (const WheelState* w : wheels) {
        lo.setMin(w->reach.lo);
        hi.setMax(w->reach.hi);
    }
    carReaches_.push_back({lo, hi, {}, -1});
    lo -= slack;
    hi += slack;

    struct Gather final : btBroadphaseAabbCallback {
        std::vector<const btDbvtProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btDbvtProxy*>(proxy));
            return true;
        }
    } gather;
    std::vector<const btDbvtProxy*>& near = reachProxies_;
    near.clear();
    gather.out = &near;
    // The moving set first, then the settled set, as the ray walk goes: a moving object that comes to
    // rest during the step joins the settled set, where the rays then find it among the gathered.
    broadphase_.aabbTest(lo, hi, gather);

    struct Keep final : btTriangleCallback {
        std::vector<WheelReach::Triangle>* out = nullptr;
        void processTriangle(btVector3* t, int part, int index) override { out->push_back({{t[0], t[1], t[2]}, part, index}); }
    } keep;
    std::vector<WheelReach::Triangle>& triangles = reachTriangles_;
    keep.out = &triangles;
    for (WheelState* w : wheels) {
        w->reach.settled.clear();
        w->reach.triangles.clear();
        w->reach.valid = true;
        w->reach.car = static_cast<int>(carReaches_.size()) - 1;
    }
    for (const btDbvtProxy* proxy : near) {
        const btDbvtVolume& volume = proxy->leaf->volume;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool mesh = IsStaticMesh(o);
        triangles.clear();
        btTransform toMesh;
        btVector3 scale;
        if (mesh) {
            toMesh = o->getWorldTransform().inverse();
            scale = static_cast<const btScaledBvhTriangleMeshShape*>(o->getCollisionShape())->getLocalScaling();
            btVector3 meshLo, meshHi;
            MeshBox(toMesh, scale, lo, hi, meshLo, meshHi);
            static_cast<const btScaledBvhTriangleMeshShape*>(o->getCollisionShape())
                ->getChildShape()
                ->processAllTriangles(&keep, meshLo - slack, meshHi + slack);
        }
        for (WheelState* w : wheels) {
            WheelReach& reach = w->reach;
            // What the broadphase would have listed for this wheel's box alone.
            if (!Intersect(volume, btDbvtVolume::FromMM(reach.lo - slack, reach.hi + slack))) continue;
            WheelReach::Candidate c;
            c.proxy = proxy;
            if (mesh) {
                btVector3 meshLo, meshHi;
                MeshBox(toMesh, scale, reach.lo - slack, reach.hi + slack, meshLo, meshHi);
                c.toMesh = toMesh;
                c.scale = scale;
                meshLo -= slack;
                meshHi += slack;
                c.mesh = true;
                c.first = static_cast<int>(reach.triangles.size());
                for (WheelReach::Triangle& t : triangles)
                    if (TestTriangleAgainstAabb2(t.vertices, meshLo, meshHi)) reach.triangles.push_back(t);
                c.last = static_cast<int>(reach.triangles.size());
            }
            reach.settled.push_back(c);
        }
    }
}

void WorldState::ListMovingSolids() {
    movingListed_ = true;
    ++movingListings_;
    movingSolids_.clear();
    const btDbvtNode* root = broadphase_.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root;
    if (!root) return;
    // Bullet's ray walk takes a node's second child first.
    std::vector<const btDbvtNode*>& stack = walkStack_;
    stack.assign(1, root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            continue;
        }
        // Triggers never carry a wheel, and they are most of the moving set (every parked car has two).
        const auto* o = static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(node->data)->m_clientObject);
        const ColliderState* c = ColliderOf(o);
        if (!(c && c->trigger)) movingSolids_.push_back(node);
    }
}

bool WorldState::CastGathered(const WheelReach& reach, const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& result) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    if (!reach.valid) return false;
    for (int i = 0; i < 3; ++i)
        if (lo[i] < reach.lo[i] || hi[i] > reach.hi[i]) return false;
    RayWalk ray(from, to);
    // The moving objects near the ray, in the order Bullet's walk meets them: of those near the car's
    // wheels, listed for the car once a substep.
    if (!movingListed_) ListMovingSolids();
    CarReach& car = carReaches_[reach.car];
    if (car.listedAt != movingListings_) {
        car.listedAt = movingListings_;
        car.moving.clear();
        for (const btDbvtNode* leaf : movingSolids_)
            if (TestAabbAgainstAabb2(leaf->volume.Mins(), leaf->volume.Maxs(), car.lo, car.hi)) car.moving.push_back(leaf);
    }
    for (const btDbvtNode* leaf : car.moving) {
        if (!TestAabbAgainstAabb2(leaf->volume.Mins(), leaf->volume.Maxs(), reach.lo, reach.hi) || !ray.Crosses(leaf))
            continue;
        TestObject(ray, static_cast<btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf->data)->m_clientObject),
                   nullptr, nullptr, result);
    }
    // Then the settled ones the wheel gathered (one that started moving was met in the walk above).
    for (const WheelReach::Candidate& c : reach.settled) {
        if (c.proxy->stage != btDbvtBroadphase::STAGECOUNT || !ray.Crosses(c.proxy->leaf)) continue;
        TestObject(ray, static_cast<btCollisionObject*>(c.proxy->m_clientObject), &c, reach.triangles.data(), result);
    }
    return true;
}

} // namespace wc::bullet
