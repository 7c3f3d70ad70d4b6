#include "platform/physics/bullet/MeshContacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAlignedAllocator.h>

#include <new>
#include <vector>

#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/ObjectTag.h"

namespace wc::bullet {
namespace {

// How much wider than the shape's box the kept triangles reach (m): a car at 15 m/s walks the tree
// again about every sixth step.
constexpr btScalar kKeptReach = 0.5f;

bool IsTrigger(const btCollisionObject* o) {
    const ColliderState* c = ColliderOf(o);
    return c && c->trigger;
}

// Whether the convex lies wholly on one side of the triangle's plane, clear of it: Bullet's own early
// out, without its contact distance, since only a touch counts for a trigger.
bool ClearOfPlane(const btCollisionObjectWrapper& convex, const btTransform& meshPose, const btVector3* t, btScalar margin) {
    const btVector3 v0 = meshPose * t[0];
    btVector3 normal = (meshPose * t[1] - v0).cross(meshPose * t[2] - v0);
    if (normal.length2() < SIMD_EPSILON) return false;
    normal.normalize();
    const auto* shape = static_cast<const btConvexShape*>(convex.getCollisionShape());
    const btTransform& pose = convex.getWorldTransform();
    for (btScalar side : {btScalar(1), btScalar(-1)}) {
        const btVector3 n = normal * side;
        const btVector3 far = pose * shape->localGetSupportingVertex(pose.getBasis().transpose() * n);
        if (n.dot(v0) - n.dot(far) > margin) return true;
    }
    return false;
}

bool Touches(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    return false;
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
        if (shape != keptFrom_ || !Inside(lo, hi)) Keep(*shape, lo, hi);
        if (IsTrigger(convex->getCollisionObject())) {
            // A trigger only needs to know whether it touches the mesh: its manifold starts empty, the
            // triangles it is clear of are passed over and the first one it touches ends the search.
            btPersistentManifold& manifold = *triangles_.m_manifoldPtr;
            manifold.clearManifold();
            for (Kept& t : kept_) {
                if (ClearOfPlane(*convex, mesh->getWorldTransform(), t.vertices, shape->getMargin())) continue;
                triangles_.processTriangle(t.vertices, t.part, t.index);
                if (Touches(manifold)) break;
            }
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
    struct Kept {
        btVector3 vertices[3];
        int part = 0, index = 0;
    };

    bool Inside(const btVector3& lo, const btVector3& hi) const {
        for (int i = 0; i < 3; ++i)
            if (lo[i] < keptLo_[i] || hi[i] > keptHi_[i]) return false;
        return true;
    }

    // The triangles the tree's walk meets for the wider box, in its order, as the mesh hands them out.
    void Keep(const btConcaveShape& shape, const btVector3& lo, const btVector3& hi) {
        struct Collect final : btTriangleCallback {
            std::vector<Kept>* out = nullptr;
            void processTriangle(btVector3* t, int part, int index) override { out->push_back({{t[0], t[1], t[2]}, part, index}); }
        } collect;
        collect.out = &kept_;
        kept_.clear();
        const btVector3 reach(kKeptReach, kKeptReach, kKeptReach);
        keptLo_ = lo - reach;
        keptHi_ = hi + reach;
        keptFrom_ = &shape;
        shape.processAllTriangles(&collect, keptLo_, keptHi_);
    }

    btConvexTriangleCallback triangles_;
    bool swapped_;
    const btConcaveShape* keptFrom_ = nullptr;
    btVector3 keptLo_, keptHi_;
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
    for (int convex = 0; convex < CONCAVE_SHAPES_START_HERE; ++convex) {
        dispatcher.registerCollisionCreateFunc(convex, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexFirst);
        dispatcher.registerCollisionCreateFunc(SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, convex, &meshFirst);
    }
}

} // namespace wc::bullet
