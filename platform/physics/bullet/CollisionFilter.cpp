#include "platform/physics/bullet/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/ObjectTag.h"
#include "platform/physics/bullet/PhysicsSettings.h"

namespace wc::bullet {
namespace {

// Closing speeds below this (m/s) do not bounce, as in Bullet's own solver.
constexpr float kBounceSpeed = 0.2f;

// Whether an object has stayed where it is since its pairs were last tested: a body (or a collider on one)
// asleep for a whole step (its last move, at the end of the step it fell asleep in, has been tested since),
// or a collider without a body that nothing moves. `c` is the object's collider, if it is one.
bool Settled(const btCollisionObject* o, const ColliderState* c) {
    const BodyState* b = c ? nullptr : BodyOf(o);
    if (c && c->character) return false;
    if (c && !c->body) return !o->isActive();
    if (c) b = c->body;
    return b && !b->body->isActive() && b->stepsAsleep >= 2;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A trigger stays awake to notice what comes in. When it rides on a sleeping body and the other side is
    // settled too, it overlaps just what it overlapped before: the test is skipped and the pair keeps what
    // it knew. (A parked car's reach trigger would otherwise be tested against the city's ground mesh in
    // every substep.)
    const ColliderState* ca = ColliderOf(a);
    const ColliderState* cb = ColliderOf(b);
    const bool trigger = (ca && ca->trigger) || (cb && cb->trigger);
    if (trigger && Settled(a, ca) && Settled(b, cb)) return;
    if (!MayCollide(a, b)) {
        // Drop what the pair knew, so that a pair switched off (layers, a body made kinematic) stops
        // reporting stale contacts.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    // Trigger overlaps are read once a step, from the manifolds as the step ends, and a trigger pushes
    // nothing: a pair already tested waits for the last substep. (A car's reach trigger stands on the road
    // and would be tested against the city's mesh in every substep.) A new pair, or one with a compound side,
    // whose child manifolds come and go as it is tested, is tested as before: manifolds are made and
    // dropped in the same order, so the solver meets the contacts in the same order too.
    if (trigger && pair.m_algorithm && !static_cast<StepDispatcher&>(dispatcher).lastSubstep &&
        !a->getCollisionShape()->isCompound() && !b->getCollisionShape()->isCompound())
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const ColliderState*>(s0->getUserPointer());
    const auto* c1 = static_cast<const ColliderState*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return PhysicsSettings::Get().Collide(c0->layer, c1->layer);
}

const PhysicMaterial& MaterialOf(const ColliderState* c) {
    static const PhysicMaterial fallback;
    return c && c->collider->material() ? *c->collider->material() : fallback;
}

float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

btVector3 VelocityAt(const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

bool IsMesh(const btCollisionObjectWrapper* w) {
    const int type = w->getCollisionObject()->getCollisionShape()->getShapeType();
    return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Steps lower than this between a triangle and the next are seams, not kerbs (metres).
constexpr btScalar kSeamStep = 0.01f;

// A sphere rolling over a seam between triangles meets the next triangle's edge a hair ahead of its
// lowest point, and the contact's normal leans back against the travel: at 46 speed units that kicked a
// bike's wheel up at 1.3-2 m/s at every seam of the city's streets (5-23 cm hops). Bullet's edge
// information smooths only edges two triangles of one mesh share; seams between meshes, and edges that
// meet a neighbour's edge part-way (a long street quad beside two short ones), keep the leaning normal.
// So: a sphere whose centre stands a radius above the triangle's plane, less than a seam step, rests on
// that plane, and touches it at its lowest point. A kerb is higher than a seam step and keeps its edge.
void SmoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* mesh, const btCollisionObjectWrapper* other,
                       int part, int index, bool meshIsA) {
    btAdjustInternalEdgeContacts(cp, mesh, other, part, index);
    if (mesh->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return;
    if (other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return;
    const auto* triangle = static_cast<const btTriangleShape*>(mesh->getCollisionShape());
    const auto* sphere = static_cast<const btSphereShape*>(other->getCollisionShape());
    const btTransform& meshPose = mesh->getWorldTransform();
    const btVector3 a = meshPose * triangle->m_vertices1[0];
    const btVector3 b = meshPose * triangle->m_vertices1[1];
    const btVector3 c = meshPose * triangle->m_vertices1[2];
    btVector3 up = (b - a).cross(c - a);
    if (up.length2() < 1e-12f) return;
    up.normalize();
    const btVector3 center = other->getWorldTransform().getOrigin();
    btScalar height = (center - a).dot(up);
    if (height < 0) {
        up = -up;
        height = -height;
    }
    const btScalar radius = sphere->getRadius();
    if (height < radius - kSeamStep) return;
    const btVector3 onSphere = center - up * radius;
    const btScalar gap = height - radius;
    const btVector3 onMesh = onSphere - up * gap;
    cp.m_normalWorldOnB = meshIsA ? -up : up;
    cp.m_positionWorldOnA = meshIsA ? onMesh : onSphere;
    cp.m_positionWorldOnB = meshIsA ? onSphere : onMesh;
    cp.m_localPointA = (meshIsA ? mesh : other)->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = (meshIsA ? other : mesh)->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
    cp.m_distance1 = gap;
}

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    if (KindOf(o0) == TagKind::None || KindOf(o1) == TagKind::None) return false;
    if (IsMesh(w1)) SmoothMeshContact(cp, w1, w0, part1, index1, false);
    else if (IsMesh(w0)) SmoothMeshContact(cp, w0, w1, part0, index0, true);
    const ColliderState* c0 = ColliderAt(o0, index0);
    const ColliderState* c1 = ColliderAt(o1, index1);
    const bool plain0 = !c0 || !c0->collider->material(), plain1 = !c1 || !c1->collider->material();
    if (plain0 && plain1) {
        // Two default surfaces: the same friction either way, and no bounce.
        static const PhysicMaterial fallback;
        cp.m_combinedFriction = fallback.staticFriction;
        cp.m_combinedRestitution = 0;
        return true;
    }
    const PhysicMaterial& m0 = MaterialOf(c0);
    const PhysicMaterial& m1 = MaterialOf(c1);
    const btVector3 p = (cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f;
    const btVector3 rel = VelocityAt(o0, p) - VelocityAt(o1, p);
    const btVector3 n = cp.m_normalWorldOnB;
    const bool sliding = (rel - n * rel.dot(n)).length2() > PhysicsWorld::kStickSpeed * PhysicsWorld::kStickSpeed;
    const float f0 = sliding ? m0.dynamicFriction : m0.staticFriction;
    const float f1 = sliding ? m1.dynamicFriction : m1.staticFriction;
    cp.m_combinedFriction = std::max(0.0f, Combine(f0, f1, m0.frictionCombine, m1.frictionCombine));
    cp.m_combinedRestitution = std::clamp(Combine(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine), 0.0f, 1.0f);
    // A point found just before the surfaces meet is speculative: Bullet takes the gap still to close off
    // the rebound speed (gap / substep), which all but kills a bounce at speed. The restitution grows by
    // just that much, so the rebound is bounciness times the impact speed.
    const float closing = -rel.dot(n);
    if (cp.m_combinedRestitution > 0 && cp.getDistance() > 0 && closing > kBounceSpeed) {
        const float substep = Time::fixedDeltaTime() / PhysicsWorld::kSubSteps;
        cp.m_combinedRestitution += cp.getDistance() / (substep * closing);
    }
    return true;
}

// A collision object of this adapter: the body it stands for, or its collider.
struct Tagged {
    const BodyState* body = nullptr;
    const ColliderState* collider = nullptr;
    explicit Tagged(const btCollisionObject* o) : body(BodyOf(o)), collider(body ? nullptr : ColliderOf(o)) {}
    bool ours() const { return body || collider; }
    // The body of a compound, or the body a trigger follows.
    const BodyState* owner() const { return body ? body : collider->body; }
    std::uint32_t bits() const { return body ? body->layerBits : 1u << (collider->layer & 31); }
    std::uint32_t mask(const std::array<std::uint32_t, 32>& matrix) const {
        return body ? body->collideMask : matrix[collider->layer & 31];
    }
    bool trigger() const { return collider && collider->trigger; }
    // Any body or a character capsule.
    bool moving() const { return body || collider->body || collider->character; }
    // A collider with no body, not a capsule.
    bool isStatic() const { return !body && !collider->body && !collider->character; }
    // A non-kinematic body (or a trigger on one).
    bool dynamic(const btCollisionObject* o) const {
        return body ? !o->isStaticOrKinematicObject() : collider->body && !collider->body->body->isStaticOrKinematicObject();
    }
};

} // namespace

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const Tagged a(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const Tagged b(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a.ours() || !b.ours()) {
        // Not this adapter's objects (a temporary query object): Bullet's own group test.
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    if (a.owner() && a.owner() == b.owner()) return false;
    return !(a.isStatic() && b.isStatic());
}

// Asked for every pair in every substep: each side is looked up only as far as the answer needs.
bool MayCollide(const btCollisionObject* oa, const btCollisionObject* ob) {
    const Tagged a(oa), b(ob);
    if (!a.ours() || !b.ours()) return true;
    if (a.owner() && a.owner() == b.owner()) return false;
    const auto& matrix = PhysicsSettings::Get().matrix;
    if (!(a.mask(matrix) & b.bits()) && !(b.mask(matrix) & a.bits())) return false;
    if (a.trigger() || b.trigger()) return a.moving() || b.moving();
    return a.dynamic(oa) || b.dynamic(ob);
}

ColliderState* ColliderAt(const btCollisionObject* object, int index) {
    if (const BodyState* b = BodyOf(object)) {
        if (index >= 0 && index < static_cast<int>(b->compoundIndex.size())) return b->compoundIndex[index];
        return b->compoundIndex.size() == 1 ? b->compoundIndex[0] : nullptr;
    }
    return ColliderOf(object);
}

void InstallCollisionFilter(StepDispatcher& dispatcher) {
    dispatcher.setNearCallback(&NearCallback);
    static const bool installed = [] {
        gContactAddedCallback = &CombineMaterials;
        gCompoundChildShapePairCallback = &ChildShapesCollide;
        gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
        return true;
    }();
    (void)installed;
}

} // namespace wc::bullet
