#include "platform/physics/bullet/MeshContacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/ObjectTag.h"

namespace wc::bullet {
namespace {

// How much wider than the shape's box the kept triangles reach (m): a car at 15 m/s walks the tree
// again about every fifth step.
constexpr btScalar kKeptReach = 1.5f;

bool IsTrigger(const btCollisionObject* o) {
    const ColliderState* c = ColliderOf(o);
    return c && c->trigger;
}

// How deep the point a trigger's touch leaves in its manifold lies (m). A trigger pushes nothing, and
// only a point at or below zero distance counts as touching.
constexpr btScalar kTouchDepth = 0.01f;

// The convex's farthest point along a world direction, as Bullet's contact test sees the shape: its core
// grown by its margin all round, which rounds a box's edges and corners.
btVector3 Farthest(const btCollisionObjectWrapper& convex, const btVector3& direction) {
    const auto* shape = static_cast<const btConvexShape*>(convex.getCollisionShape());
    const btTransform& pose = convex.getWorldTransform();
    const btVector3 core = pose * shape->localGetSupportVertexWithoutMarginNonVirtual(pose.getBasis().transpose() * direction);
    return core + direction.normalized() * shape->getMarginNonVirtual();
}

// Whether the convex lies wholly on one side of the triangle's plane, clear of it: Bullet's own early
// out, without its contact distance, since only a touch counts for a trigger.
bool ClearOfPlane(const btCollisionObjectWrapper& convex, const btVector3& v0, const btVector3& normal, btScalar margin) {
    for (btScalar side : {btScalar(1), btScalar(-1)}) {
        const btVector3 n = normal * side;
        if (n.dot(v0) - n.dot(Farthest(convex, n)) > margin) return true;
    }
    return false;
}

// Whether the convex's shadow along the normal falls wholly inside the triangle: then, not being clear of
// its plane, it meets the triangle.
bool OverTriangle(const btCollisionObjectWrapper& convex, const btVector3* v, const btVector3& normal) {
    for (int i = 0; i < 3; ++i) {
        const btVector3& a = v[i];
        const btVector3& b = v[(i + 1) % 3];
        btVector3 out = (b - a).cross(normal);
        if (out.dot(v[(i + 2) % 3] - a) > 0) out = -out;
        if (out.dot(Farthest(convex, out) - a) > 0) return false;
    }
    return true;
}

// Whether a box meets the triangle where the line through its centre along the normal crosses it: the
// point there (or, within the triangle's margin, just off the plane on the centre's side) lies in both.
// A box's margin rounds its edges and corners, as Bullet's contact test sees them.
bool BoxOverTriangle(const btCollisionObjectWrapper& convex, const btVector3* v, const btVector3& normal, btScalar margin) {
    if (convex.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto* box = static_cast<const btBoxShape*>(convex.getCollisionShape());
    const btTransform& pose = convex.getWorldTransform();
    const btScalar height = normal.dot(pose.getOrigin() - v[0]);
    const btVector3 under = pose.getOrigin() - normal * height;
    for (int i = 0; i < 3; ++i)
        if ((v[(i + 1) % 3] - v[i]).cross(under - v[i]).dot(normal) < 0) return false;
    const btScalar off = std::clamp(height, -margin, margin);
    const btVector3 local = pose.invXform(under + normal * off);
    const btVector3& core = box->getHalfExtentsWithoutMargin();
    btVector3 outside;
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::fabs(local[i]) - core[i], btScalar(0));
    return outside.length2() <= box->getMargin() * box->getMargin();
}

enum class Touch { No, Yes, Unsure };

// Whether the convex and the triangle, each with its margin, meet: Bullet's contact test asks the same of
// their distance (at or below zero), but goes on to measure how deep they meet, which a trigger never needs.
Touch Touches(const btCollisionObjectWrapper& convex, const btTransform& meshPose, btVector3* t, btScalar margin) {
    btTriangleShape triangle(t[0], t[1], t[2]);
    triangle.setMargin(margin);
    const auto* shape = static_cast<const btConvexShape*>(convex.getCollisionShape());
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = convex.getWorldTransform().getOrigin() - meshPose * t[0];
    if (btGjkEpaSolver2::Distance(shape, convex.getWorldTransform(), &triangle, meshPose, guess, result))
        return result.distance <= shape->getMargin() + margin ? Touch::Yes : Touch::No;
    return result.status == btGjkEpaSolver2::sResults::Penetrating ? Touch::Yes : Touch::Unsure;
}

bool HasTouch(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

struct Kept {
    btVector3 vertices[3];
    int part = 0, index = 0;
};

// The triangles the tree's walk meets for a box, in its order, as the mesh hands them out.
void KeepTriangles(const btConcaveShape& shape, const btVector3& lo, const btVector3& hi, std::vector<Kept>& kept) {
    struct Collect final : btTriangleCallback {
        std::vector<Kept>* out = nullptr;
        void processTriangle(btVector3* t, int part, int index) override { out->push_back({{t[0], t[1], t[2]}, part, index}); }
    } collect;
    collect.out = &kept;
    kept.clear();
    shape.processAllTriangles(&collect, lo, hi);
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
    for (int i = 0; i < 3; ++i)
        if (lo[i] < outerLo[i] || hi[i] > outerHi[i]) return false;
    return true;
}

ATTRIBUTE_ALIGNED16(class) MeshContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    MeshContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), triangles_(ci.m_dispatcher1, body0, body1, swapped),
          swapped_(swapped) {}

    // Bullet's convex-against-mesh step, with the kept triangles in place of the walk of the tree.
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
        const auto* shape = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
        result->setPersistentManifold(triangles_.m_manifoldPtr);
        triangles_.setTimeStepAndCounters(shape->getMargin(), info, convex, mesh, result);
        triangles_.m_manifoldPtr->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());
        const btVector3& lo = triangles_.getAabbMin();
        const btVector3& hi = triangles_.getAabbMax();
        if (shape != keptFrom_ || !Inside(lo, hi, keptLo_, keptHi_)) {
            const btVector3 reach(kKeptReach, kKeptReach, kKeptReach);
            keptLo_ = lo - reach;
            keptHi_ = hi + reach;
            keptFrom_ = shape;
            KeepTriangles(*shape, keptLo_, keptHi_, kept_);
            lastTouched_ = -1;
        }
        if (IsTrigger(convex->getCollisionObject())) {
            TestTrigger(*convex, *mesh, shape->getMargin());
        } else {
            for (Kept& t : kept_) triangles_.processTriangle(t.vertices, t.part, t.index);
        }
        result->refreshContactPoints();
        triangles_.clearWrapperData();
    }

    // Only a continuous dispatch asks for a time of impact, and the world's dispatch is discrete.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return btScalar(1.);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (triangles_.m_manifoldPtr) manifolds.push_back(triangles_.m_manifoldPtr);
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            // Larger than the dispatcher's pooled algorithms; freeCollisionAlgorithm frees memory from
            // outside its pool with btAlignedFree.
            void* memory = btAlignedAlloc(sizeof(MeshContactAlgorithm), 16);
            return new (memory) MeshContactAlgorithm(ci, body0, body1, m_swapped);
        }
    };

private:
    // A trigger only needs to know whether it touches the mesh: its manifold starts empty and the first
    // triangle it touches ends the search, leaving one point there. The one it touched last is asked first.
    void TestTrigger(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh, btScalar margin) {
        triangles_.m_manifoldPtr->clearManifold();
        const int last = lastTouched_;
        if (last >= 0 && last < static_cast<int>(kept_.size()) && TouchTriangle(convex, mesh, kept_[last], margin)) return;
        lastTouched_ = -1;
        for (int i = 0; i < static_cast<int>(kept_.size()); ++i) {
            if (i == last || !TouchTriangle(convex, mesh, kept_[i], margin)) continue;
            lastTouched_ = i;
            return;
        }
    }

    bool TouchTriangle(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh, Kept& t, btScalar margin) {
        btPersistentManifold& manifold = *triangles_.m_manifoldPtr;
        const btTransform& meshPose = mesh.getWorldTransform();
        if (!TestTriangleAgainstAabb2(t.vertices, triangles_.getAabbMin(), triangles_.getAabbMax())) return false;
        const btVector3 v[3] = {meshPose * t.vertices[0], meshPose * t.vertices[1], meshPose * t.vertices[2]};
        btVector3 normal = (v[1] - v[0]).cross(v[2] - v[0]);
        const bool flat = normal.length2() < SIMD_EPSILON;
        if (!flat) {
            normal.normalize();
            if (ClearOfPlane(convex, v[0], normal, margin)) return false;
        }
        const Touch touch = flat ? Touch::Unsure
                            : OverTriangle(convex, v, normal) || BoxOverTriangle(convex, v, normal, margin)
                                ? Touch::Yes
                                : Touches(convex, meshPose, t.vertices, margin);
        if (touch == Touch::Unsure) {
            // A case the short test cannot settle: Bullet's own.
            triangles_.processTriangle(t.vertices, t.part, t.index);
            return HasTouch(manifold);
        }
        if (touch == Touch::No) return false;
        const btVector3 onMesh = convex.getWorldTransform().getOrigin();
        const btVector3 onConvex = onMesh - normal * kTouchDepth;
        btManifoldPoint point(convex.getWorldTransform().invXform(onConvex), meshPose.invXform(onMesh), normal, -kTouchDepth);
        point.m_positionWorldOnA = onConvex;
        point.m_positionWorldOnB = onMesh;
        point.m_partId1 = t.part;
        point.m_index1 = t.index;
        manifold.addManifoldPoint(point);
        return true;
    }

    btConvexTriangleCallback triangles_;
    bool swapped_;
    const btConcaveShape* keptFrom_ = nullptr;
    btVector3 keptLo_, keptHi_;
    std::vector<Kept> kept_;
    int lastTouched_ = -1;  // of kept_, by a trigger
};

// A body's compound against a mesh. Bullet's pair visits every child in every substep, each of which
// then tests the triangles under it, though the car's chassis rides well clear of the road. When the
// compound's box in the mesh's frame reaches no triangle, no child holds a contact point, every child
// has its pair and stays within the mesh's box, that visit changes nothing, and it is passed over.
class CompoundMeshAlgorithm final : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (!Untouched(*(m_isSwapped ? body1 : body0), *(m_isSwapped ? body0 : body1)))
            btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* memory = btAlignedAlloc(sizeof(CompoundMeshAlgorithm), 16);
            return new (memory) CompoundMeshAlgorithm(ci, body0, body1, m_swapped);
        }
    };

private:
    // Beyond the compound's box, what still counts as near (m): rounding between its box and its children's.
    static constexpr btScalar kPad = 0.01f;

    bool Untouched(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& mesh) {
        const auto* shape = static_cast<const btCompoundShape*>(compound.getCollisionShape());
        const int children = shape->getNumChildShapes();
        if (shape->getUpdateRevision() != m_compoundShapeRevision || children == 0 || m_childCollisionAlgorithms.size() != children)
            return false;
        for (int i = 0; i < children; ++i) {
            if (!m_childCollisionAlgorithms[i]) return false;
            manifolds_.resize(0);
            m_childCollisionAlgorithms[i]->getAllContactManifolds(manifolds_);
            for (int m = 0; m < manifolds_.size(); ++m)
                if (manifolds_[m]->getNumContacts()) return false;
        }
        const btTransform& meshPose = mesh.getWorldTransform();
        const btConcaveShape& meshShape = *static_cast<const btConcaveShape*>(mesh.getCollisionShape());
        if (&meshShape != keptFrom_ || !(meshPose == meshPoseKept_)) {
            meshShape.getAabb(btTransform::getIdentity(), meshLo_, meshHi_);
            meshPoseKept_ = meshPose;
            toMesh_ = meshPose.inverse();
            keptFrom_ = nullptr;
        }
        // Every child keeps its pair: the compound's box in the mesh's frame lies inside the mesh's own,
        // so each child's box in the world lies inside the mesh's.
        btVector3 lo, hi;
        shape->getAabb(toMesh_ * compound.getWorldTransform(), lo, hi);
        const btVector3 pad(kPad, kPad, kPad);
        if (!Inside(lo - pad, hi + pad, meshLo_ + pad, meshHi_ - pad)) return false;
        // No child's triangle test would pass: no triangle's box meets the compound's in the mesh's frame.
        const btVector3 near(kPad + meshShape.getMargin(), kPad + meshShape.getMargin(), kPad + meshShape.getMargin());
        lo -= near;
        hi += near;
        if (keptFrom_ != &meshShape || !Inside(lo, hi, keptLo_, keptHi_)) {
            const btVector3 reach(kKeptReach, kKeptReach, kKeptReach);
            keptLo_ = lo - reach;
            keptHi_ = hi + reach;
            keptFrom_ = &meshShape;
            KeepTriangles(meshShape, keptLo_, keptHi_, kept_);
        }
        for (Kept& t : kept_)
            if (TestTriangleAgainstAabb2(t.vertices, lo, hi)) return false;
        return true;
    }

    btManifoldArray manifolds_;
    const btConcaveShape* keptFrom_ = nullptr;
    btTransform meshPoseKept_, toMesh_;
    btVector3 meshLo_, meshHi_, keptLo_, keptHi_;  // the mesh's own box and the kept triangles', in its frame
    std::vector<Kept> kept_;
};

} // namespace

void InstallMeshContacts(btCollisionDispatcher& dispatcher) {
    static MeshContactAlgorithm::CreateFunc convexFirst;
    static MeshContactAlgorithm::CreateFunc meshFirst = [] {
        MeshContactAlgorithm::CreateFunc f;
        f.m_swapped = true;
        return f;
    }();
    static CompoundMeshAlgorithm::CreateFunc compoundFirst;
    static CompoundMeshAlgorithm::CreateFunc compoundSecond = [] {
        CompoundMeshAlgorithm::CreateFunc f;
        f.m_swapped = true;
        return f;
    }();
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundFirst);
    dispatcher.registerCollisionCreateFunc(SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond);
    for (int convex = 0; convex < CONCAVE_SHAPES_START_HERE; ++convex) {
        dispatcher.registerCollisionCreateFunc(convex, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexFirst);
        dispatcher.registerCollisionCreateFunc(SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, convex, &meshFirst);
    }
}

} // namespace wc::bullet
