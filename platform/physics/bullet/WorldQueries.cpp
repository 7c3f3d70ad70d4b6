// Ray casts, sphere casts and overlap tests with the game's filters: layer masks per collider (a
// compound's children each have their own layer), triggers in or out, and the query's own body or
// hierarchy left out.
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ObjectTag.h"
#include "platform/physics/bullet/PhysicsSettings.h"
#include "platform/physics/bullet/ShapeFactory.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

// Sweeps report colliders they start inside at this fraction; those are not hits.
constexpr float kStartFraction = 1e-5f;
// Largest gap, in metres, at which a contact still counts as touching in OverlapSphere. Contacts
// farther apart than this are near misses and are dropped.
constexpr float kOverlapSlop = 1e-4f;
// Rays at least this long are cut to the world's extent.
constexpr float kLongRay = 1e4f;

// Layers are read live, so a query sees an object's new layer at once; a compound's children are sorted
// out one by one in Accepts.
int LayerOf(const ColliderState& c) { return c.collider->gameObject().layer; }

// The tests of Accepts without the ignored hierarchy, so a whole object can be judged before its
// shapes are touched. What passes here must still go through Accepts, hit by hit.
bool ColliderPasses(const QueryFilter& f, const ColliderState& c) {
    if (c.trigger && !f.hitTriggers) return false;
    if (f.ignoreBody && c.body == f.ignoreBody) return false;
    return ((1u << (LayerOf(c) & 31)) & static_cast<std::uint32_t>(f.layerMask)) != 0;
}

// A body whose colliders the filter turns away all (the bike's and the rider's, on the layer default
// queries skip) is left out before Bullet tests its shapes: every hit on it would be turned away.
bool ObjectPasses(const QueryFilter& f, const btCollisionObject* o) {
    // Bodies are judged by their compound's children, so one with an empty list is turned away.
    // The ignored body is refused first, without looking at its children.
    if (const BodyState* b = BodyOf(o)) {
        if (b == f.ignoreBody) return false;
        return std::any_of(b->compoundIndex.begin(), b->compoundIndex.end(),
                           [&](const ColliderState* c) { return ColliderPasses(f, *c); });
    }
    // Static geometry, triggers and character capsules are objects of their own and carry a single
    // collider. An object with neither tag is never hit.
    if (const ColliderState* c = ColliderOf(o)) return ColliderPasses(f, *c);
    return false;
}

// World pose of a collider's shape. The collider's own object is asked first, because a trigger
// that follows a body has both an object and a body but is no child of the compound. Without an
// object it must be a child, so body and childIndex have to be set.
btTransform ShapeWorld(const ColliderState& c) {
    if (c.object) return c.object->getWorldTransform();
    return c.body->body->getWorldTransform() * c.body->ChildTransform(c.childIndex);
}

// The best hit so far, in world space. A null collider means nothing was hit, and fraction is the
// share of the cast's length at which the hit lies.
struct Found {
    ColliderState* collider = nullptr;
    float fraction = 1;
    btVector3 point, normal;
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const WorldState& w, const QueryFilter& f, const btVector3& from, const btVector3& to)
        : world_(w), filter_(f), from_(from), to_(to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(filter_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet reports the child's index in the triangle field. A plain convex
        // shape comes without shape info and gets -1.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = ColliderAt(r.m_collisionObject, index);
        // Returning the unchanged closest fraction turns a hit down and lets Bullet go on looking
        // behind it. Of two hits at the same fraction the first one met stays.
        if (!c || !world_.Accepts(filter_, *c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A collider that holds the ray's start is passed over, so a ray cast from inside a shape
        // meets what lies beyond it.
        if (ContainsPoint(c->desc, c->scale, ShapeWorld(*c), from_)) return m_closestHitFraction;
        // A yes/no ray has its answer: a fraction of 0 stops Bullet testing further objects and triangles.
        m_closestHitFraction = filter_.anyHit ? btScalar(0) : r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found.collider = c;
        // The true fraction is kept here even when the closest fraction was set to 0 for a yes/no
        // ray, so the distance Fill works out is that of the collider found, though a nearer one
        // may exist.
        found.fraction = r.m_hitFraction;
        found.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        found.point = from_.lerp(to_, r.m_hitFraction);
        return m_closestHitFraction;
    }
    Found found;

private:
    const WorldState& world_;
    const QueryFilter& filter_;
    btVector3 from_, to_;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const WorldState& w, const QueryFilter& f) : world_(w), filter_(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(filter_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = ColliderAt(r.m_hitCollisionObject, index);
        // A start overlap is dropped without shortening the sweep, so a collider farther along can
        // still be found. On a sweep of 100 m the limit of 1e-5 is 1 mm.
        if (!c || !world_.Accepts(filter_, *c) || r.m_hitFraction <= kStartFraction ||
            r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found.collider = c;
        found.fraction = r.m_hitFraction;
        found.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives a sweep's hit point in world space, so it needs no
        // transform.
        found.point = r.m_hitPointLocal;
        return m_closestHitFraction;
    }
    Found found;

private:
    const WorldState& world_;
    const QueryFilter& filter_;
};

// Turns a hit into the game's form. The length must be the one the cast really used after any cut,
// since the fraction is relative to it: 0.25 of an 8 m cast is 2 m. The collider must be set;
// rigidbody stays null for one that belongs to no body.
void Fill(RaycastHit& hit, const Found& f, float length) {
    hit.point = FromBt(f.point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBt(f.normal.length2() > 0 ? f.normal.normalized() : f.normal);
    hit.distance = f.fraction * length;
    hit.collider = f.collider->collider;
    hit.rigidbody = f.collider->body ? f.collider->body->rb : nullptr;
    hit.transform = &f.collider->collider->transform();
}

} // namespace

QueryFilter WorldState::Filter(int layerMask, QueryTriggerInteraction triggers) const {
    QueryFilter f;
    f.layerMask = layerMask;
    // UseGlobal is settled when the filter is made, so a later change of the setting does not
    // reach a filter already built.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && PhysicsSettings::Get().queriesHitTriggers);
    return f;
}

// The final word on a single collider, given for each hit. Only here is the ignored hierarchy
// tested, so an object inside it still has its shapes tested by Bullet and is refused afterwards.
bool WorldState::Accepts(const QueryFilter& f, const ColliderState& c) const {
    if (c.trigger && !f.hitTriggers) return false;
    // The layer is taken modulo 32 to keep the shift in range: layer 3 tests the mask's bit 8.
    if (!((1u << (LayerOf(c) & 31)) & static_cast<std::uint32_t>(f.layerMask))) return false;
    if (f.ignoreBody && c.body == f.ignoreBody) return false;
    if (f.ignoreHierarchy && c.collider->transform().IsChildOf(*f.ignoreHierarchy)) return false;
    return true;
}

// On a miss, hit and hitState are left as the caller had them. A wheel passes its reach to have
// the ray tested against what it gathered for the step.
bool WorldState::Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter, RaycastHit& hit,
                         ColliderState** hitState, const WheelReach* reach) {
    Flush();
    const Vec3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3::zero() || !(maxDistance > 0)) return false;
    // An endless ray ends just past the farthest corner of the world, so its hit keeps float precision.
    const btVector3 o = ToBt(origin);
    float length = maxDistance;
    // Infinity fails this comparison too, and is cut here. With a flat world of 300 by 400 m and
    // the ray starting at one corner, the farthest corner is 500 m away and the ray becomes 501 m
    // long.
    if (!(maxDistance < kLongRay)) {
        btVector3 lo, hi;
        broadphase_.getBroadphaseAabb(lo, hi);
        float reach = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
            reach = std::max(reach, (p - o).length());
        }
        length = std::min(maxDistance, reach + 1.0f);
    }
    const btVector3 from = o, to = o + ToBt(dir) * length;
    RayCallback callback(*this, filter, from, to);
    // True means the question is answered, even if nothing was hit. CastGathered says false before
    // it has tested any object, so the full walk then starts with an untouched callback.
    const bool gathered = reach ? CastGathered(*reach, from, to, callback) : CastInRegion(from, to, callback);
    if (!gathered) world_.rayTest(from, to, callback);
    if (!callback.found.collider) return false;
    Fill(hit, callback.found, length);
    if (hitState) *hitState = callback.found.collider;
    return true;
}

bool WorldState::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const QueryFilter& filter,
                            RaycastHit& hit) {
    Flush();
    const Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    // A bound past the whole world from any origin: the distance to the world's centre plus a full
    // diagonal, where half would reach the farthest corner. A 30 by 40 m world seen from 100 m off
    // its centre gives 50 + 100 + 1 = 151 m.
    const float reach = (hi - lo).length() + (ToBt(origin) - (lo + hi) * 0.5f).length() + 1.0f;
    const float length = std::min(maxDistance, reach);
    btSphereShape sphere(radius);
    const btTransform from = Offset(origin), to = Offset(origin + dir * length);
    SweepCallback callback(*this, filter);
    world_.convexSweepTest(&sphere, from, to, callback);
    if (!callback.found.collider) return false;
    Fill(hit, callback.found, length);
    return true;
}

std::vector<Collider*> WorldState::OverlapSphere(Vec3 center, float radius, const QueryFilter& filter) {
    Flush();
    std::vector<ColliderState*> found;
    // A radius of zero is allowed and becomes a tiny sphere below; negative and NaN radii find
    // nothing.
    if (!(radius >= 0)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives only for this call and is never added to the world, so no other query can
    // meet it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Offset(center));
    struct Callback final : btCollisionWorld::ContactResultCallback {
        const WorldState* world = nullptr;
        const QueryFilter* filter = nullptr;
        const btCollisionObject* probe = nullptr;
        std::vector<ColliderState*>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectPasses(*filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet may hand over the pair in either order, so the probe's side is looked up and
            // the child index is taken from the other side.
            const bool first = w0->getCollisionObject() == probe;
            const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderState* c = ColliderAt(other, first ? index1 : index0);
            if (c && cp.getDistance() <= kOverlapSlop && world->Accepts(*filter, *c)) out->push_back(c);
            return 0;
        }
    } callback;
    callback.world = this;
    callback.filter = &filter;
    callback.probe = &probe;
    callback.out = &found;
    world_.contactTest(&probe, callback);
    // A collider is listed once per contact point. Sorting by id brings its copies together for
    // unique, and makes the result's order independent of the order of Bullet's walk.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> colliders;
    colliders.reserve(found.size());
    for (ColliderState* c : found) colliders.push_back(c->collider);
    return colliders;
}

} // namespace wc::bullet
