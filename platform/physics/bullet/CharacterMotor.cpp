// Collide-and-slide for the character capsule, as in most games' walkers: push out of anything it
// overlaps, step up by the step offset, slide the horizontal part along what it meets, then come down by
// the step offset plus the vertical part, snapping to ground it stood on. A step that lands on a slope
// too steep to stand on is undone, so stepping can never climb such a slope.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ObjectTag.h"
#include "platform/physics/bullet/PhysicsSettings.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
// Metres. A shorter move is not swept at all, and the slide loop ends once less than this remains.
constexpr float kMinMove = 1e-5f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

struct SweepHit {
    bool hit = false;
    float distance = 0;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

// Keeps the nearest hit that really opposes the motion. Whole objects are sifted in
// needsCollision, single colliders of a body in addSingleResult, since one body can carry several
// colliders. The world and filter are held by reference and must outlive the sweep.
class CapsuleSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    CapsuleSweep(const WorldState& w, const QueryFilter& f, const btVector3& motion) : world_(w), filter_(f), motion_(motion) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (KindOf(o) == TagKind::None || !o->hasContactResponse()) return false;
        if (BodyOf(o)) return true;  // its colliders are sorted out one by one below
        const ColliderState* c = ColliderOf(o);
        return c && !c->trigger && !c->character;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Without shape information the index is -1, which ColliderAt can still resolve for a body
        // with exactly one collider; otherwise it yields null and the hit is ignored.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = ColliderAt(r.m_hitCollisionObject, index);
        if (!c || !world_.Accepts(filter_, *c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule moves away from or along do not stop it.
        if (n.dot(motion_) >= 0) return m_closestHitFraction;
        // Narrowing the fraction here makes later hits count only if they are nearer. The
        // rejecting returns above leave it untouched, so a refused surface never hides one behind
        // it.
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;
        hit = true;
        return m_closestHitFraction;
    }
    bool hit = false;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

private:
    const WorldState& world_;
    const QueryFilter& filter_;
    btVector3 motion_;
};

} // namespace

// Moves the capsule by `motion`, a displacement for this call rather than a velocity. `grounded`
// is read as the state after the previous move and overwritten with the new one. The order is:
// overlaps out, walk with a step up, perhaps a second walk without it, then the result goes to the
// transform.
CollisionFlags WorldState::MoveCharacter(CharacterController& cc, ColliderState& state, Vec3 motion, bool& grounded) {
    Flush();
    const Transform& t = cc.transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 centerOffset = Vec3::Scale(cc.center(), scale);
    const float across = std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float radius = std::max(cc.radius() * across, 0.01f);
    // A capsule cannot be shorter than its two round ends, so a low height gives a sphere. Bullet
    // wants only the straight part: height 2 with radius 0.5 passes 1.
    const float height = std::max(cc.height() * std::fabs(scale.y), 2 * radius);
    const float skin = std::max(cc.skinWidth(), 0.001f);
    // Sweeps use the capsule itself and stop `skin` short of what they meet.
    btCapsuleShape capsule(radius, height - 2 * radius);
    QueryFilter filter;
    filter.layerMask = static_cast<int>(PhysicsSettings::Get().matrix[cc.gameObject().layer & 31]);
    filter.hitTriggers = false;
    filter.ignoreHierarchy = &t;
    // Least upward part of a normal that counts as ground. A 45 degree limit gives about 0.7071 -
    // 0.0001 = 0.7070, the margin keeping a slope exactly at the limit walkable despite rounding.
    const float minGroundUp = std::cos(std::clamp(cc.slopeLimit(), 0.0f, 90.0f) * kDegToRad) - 1e-4f;

    // The capsule is swept upright, with no rotation. Bullet reports a fraction of the path,
    // turned here into a distance: 0.25 of a 2 m sweep is 0.5 m.
    auto sweep = [&](const btVector3& from, const btVector3& delta) {
        SweepHit result;
        const float length = delta.length();
        if (length < kMinMove) return result;
        CapsuleSweep cb(*this, filter, delta);
        world_.convexSweepTest(&capsule, Offset(FromBt(from)), Offset(FromBt(from + delta)), cb);
        if (!cb.hit) return result;
        result.hit = true;
        result.distance = cb.m_closestHitFraction * length;
        result.normal = cb.normal.normalized();
        result.point = cb.point;
        return result;
    };
    // The capsule's round bottom meets a ledge's edge at a steep angle; what it stands on is the face
    // beyond that edge, found with a short ray just past the contact, away from the capsule.
    auto standable = [&](const SweepHit& h) {
        if (h.normal.dot(btVector3(0, 1, 0)) >= minGroundUp) return true;
        btVector3 away(-h.normal.x(), 0, -h.normal.z());
        if (away.length2() < 1e-8f) return false;
        // Starts 2 cm beyond the contact and 5 cm above it; the 10 cm ray thus reaches 5 cm below
        // the contact, enough to find a ledge's top but not a floor further down.
        const btVector3 from = h.point + away.normalized() * 0.02f + btVector3(0, 0.05f, 0);
        RaycastHit below;
        if (!Raycast(FromBt(from), Vec3::down(), 0.1f, filter, below)) return false;
        return below.normal.y >= minGroundUp;
    };
    // Stops `skin` before the hit. The clamp keeps a capsule already closer than that where it is
    // instead of moving it backwards.
    auto advance = [&](btVector3& pos, const btVector3& delta, const SweepHit& h) {
        if (!h.hit) {
            pos += delta;
            return;
        }
        pos += delta.normalized() * std::max(0.0f, h.distance - skin);
    };

    btVector3 pos = ToBt(t.position() + centerOffset);

    // Out of anything that moved into the capsule since the last move.
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        probe.setWorldTransform(Offset(FromBt(pos)));
        // Gathers only the deepest overlap of one test. Pushing out of one can change the others,
        // so the loop tests again from the new position, up to kDepenetrationIterations times.
        struct Push final : btCollisionWorld::ContactResultCallback {
            const WorldState* world = nullptr;
            const QueryFilter* filter = nullptr;
            const btCollisionObject* self = nullptr;
            btVector3 push{0, 0, 0};
            float deepest = 0;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (KindOf(o) == TagKind::None || !o->hasContactResponse()) return false;
                // A body has no collider of its own here and passes; addSingleResult then finds
                // which of its colliders was touched.
                const ColliderState* c = ColliderOf(o);
                return !(c && (c->trigger || c->character));
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                     const btCollisionObjectWrapper* w1, int, int i1) override {
                const bool first = w0->getCollisionObject() == self;
                ColliderState* c = ColliderAt(first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? i1 : i0);
                const float d = cp.getDistance();
                if (!c || d >= -1e-4f || !world->Accepts(*filter, *c)) return 0;
                // Bullet's normal points from B towards A. It is flipped when the capsule is B, so
                // the push always leads the capsule out: a distance of -0.05 moves it 0.05 along
                // n.
                const btVector3 n = first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                if (d < deepest) {
                    deepest = d;
                    push = n * -d;
                }
                return 0;
            }
        } pushOut;
        pushOut.world = this;
        pushOut.filter = &filter;
        pushOut.self = &probe;
        world_.contactTest(&probe, pushOut);
        if (pushOut.deepest >= -1e-4f) break;
        pos += pushOut.push;
    }

    const btVector3 up(0, 1, 0);
    const btVector3 horizontal(motion.x, 0, motion.z);
    const bool walking = horizontal.length2() > kMinMove * kMinMove;
    const bool wasGrounded = grounded;
    int flags = 0;

    // Each hit uses up the distance travelled and turns the rest along the surface. Motion left
    // after kSlideIterations hits is dropped, which bounds the work in a tight corner.
    auto slide = [&](btVector3& p, btVector3 remaining) {
        for (int i = 0; i < kSlideIterations && remaining.length2() > kMinMove * kMinMove; ++i) {
            const SweepHit h = sweep(p, remaining);
            advance(p, remaining, h);
            if (!h.hit) return;
            flags |= static_cast<int>(CollisionFlags::Sides);
            const float moved = std::max(0.0f, h.distance - skin);
            remaining -= remaining.normalized() * moved;
            btVector3 n = h.normal;
            // Steep faces are walls: slide along them without climbing.
            if (n.dot(up) < minGroundUp) {
                n.setY(0);
                if (n.length2() < 1e-8f) return;
                n.normalize();
            }
            // Takes out the part heading into the surface: (1, 0, 0) against a wall with normal
            // (-0.6, 0, 0.8) leaves (0.64, 0, 0.48). On walkable slopes n keeps its height, so the
            // rest runs up the slope.
            remaining -= n * remaining.dot(n);
        }
    };

    // One whole attempt from `p`: up, sideways, down. It may run twice in a move, so it clears
    // `flags` first and the contacts of an abandoned attempt are not reported.
    auto walk = [&](bool stepUp, btVector3& p, bool& onGround) {
        flags = 0;
        float lifted = 0;
        const float rise = (stepUp ? cc.stepOffset() : 0.0f) + std::max(motion.y, 0.0f);
        if (rise > 0) {
            const btVector3 delta = up * rise;
            const SweepHit h = sweep(p, delta);
            advance(p, delta, h);
            // What was really climbed, which a low ceiling can cut short; the way down must return
            // this much, not the full rise.
            lifted = h.hit ? std::max(0.0f, h.distance - skin) : rise;
            if (h.hit && motion.y > 0) flags |= static_cast<int>(CollisionFlags::Above);
        }
        slide(p, horizontal);
        const float fall = std::max(-motion.y, 0.0f);
        // Reaches further down to keep contact over downhill slopes and stairs, but never while
        // rising, or a jump would be pulled back to the ground.
        const float snap = (wasGrounded || stepUp) && motion.y <= 0 ? cc.stepOffset() : 0.0f;
        // Gives back the step's lift but keeps the upward motion. With a step of 0.3 and motion.y
        // of 0.2, lifted is 0.5 and drop 0.3, a net rise of 0.2.
        const float drop = lifted - std::max(motion.y, 0.0f) + fall;
        onGround = false;
        // The extra `skin` is needed because a standing capsule rests that far above the ground
        // and would otherwise miss it.
        const SweepHit h = sweep(p, -up * (std::max(drop, 0.0f) + snap + skin));
        if (h.hit && standable(h)) {
            p += -up * std::max(0.0f, h.distance - skin);
            onGround = true;
            flags |= static_cast<int>(CollisionFlags::Below);
        } else if (h.hit && h.distance - skin <= std::max(drop, 0.0f)) {
            // Too steep to stand on, yet within the real drop: come down to it without being
            // grounded. Such a surface found only in the snap range is ignored, and the plain drop
            // below applies.
            p += -up * std::max(0.0f, h.distance - skin);
            flags |= static_cast<int>(CollisionFlags::Sides);
        } else if (drop > 0) {
            p += -up * drop;
        }
    };

    btVector3 end = pos;
    bool onGround = false;
    walk(walking, end, onGround);
    if (walking && !onGround && end.y() > pos.y() + 1e-4f) {
        // The step landed somewhere that cannot be stood on: walk again without stepping up.
        end = pos;
        walk(false, end, onGround);
    }

    grounded = onGround;
    // `end` is the capsule's centre, so the offset added at the start comes off again. The
    // collision object is placed afterwards, once the transform holds the new position.
    cc.transform().SetPosition(FromBt(end) - centerOffset);
    PlaceOwnObject(state);
    return static_cast<CollisionFlags>(flags);
}

} // namespace wc::bullet
