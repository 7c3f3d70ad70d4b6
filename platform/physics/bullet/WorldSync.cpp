// Transforms and physics in step both ways: before a step, poses code has written (a transform set, a
// layer changed, gravity changed) go to Bullet; after it, bodies' poses go to their transforms.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/PhysicsSettings.h"
#include "platform/physics/bullet/ShapeFactory.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

} // namespace

void WorldState::SyncSettings() {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    if (!(settings.gravity == gravity_)) {
        gravity_ = settings.gravity;
        world_.setGravity(ToBt(gravity_));
        for (auto& b : bodies_) {
            ApplyGravity(*b);
            Wake(*b);
        }
    }
    if (settings.matrixVersion != matrixVersion_) {
        matrixVersion_ = settings.matrixVersion;
        for (auto& b : bodies_) {
            b->collideMask = settings.matrix[b->layer & 31];
            for (ColliderState* c : b->compoundIndex) b->collideMask |= settings.matrix[c->layer & 31];
            Wake(*b);
        }
    }
}

void WorldState::SyncObjects() {
    // Static colliders, triggers and capsules take their pose from their transforms. The check is a few
    // compares per object: the city's thousands of static boxes cost little while they stand still.
    for (std::size_t i = 0; i < owned_.size(); ++i) {
        OwnedPose& e = owned_[i];
        if (e.gameObject->layer != e.layer) e.layer = e.collider->layer = e.gameObject->layer;
        const Transform& t = *e.transform;
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (p == e.pos && q == e.rot) continue;
        ColliderState& c = *e.collider;
        if (!(t.lossyScale() == c.lastScale)) {
            MarkPending(c);  // rebuilt at the flush after this pass; its entry's place goes to another
            --i;
            continue;
        }
        const bool isStatic = !c.body && !c.trigger && !c.character;
        btVector3 lo0, hi0;
        if (isStatic) c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo0, hi0);
        PlaceOwnObject(c);
        if (isStatic) {
            // Bodies asleep where the collider was, or where it now is, must notice.
            btVector3 lo1, hi1;
            c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo1, hi1);
            lo0.setMin(lo1);
            hi0.setMax(hi1);
            WakeInside(lo0, hi0);
        }
    }
}

void WorldState::SyncBodies() {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        RigidBody& rb = *b.rb;
        const Transform& t = rb.transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (!(p == b.lastPos) || !(q == b.lastRot)) {
            Teleport(b, p, q);
            b.lastPos = p;
            b.lastRot = q;
        }
        const int layer = rb.gameObject().layer;
        bool masks = layer != b.layer;
        b.layer = layer;
        for (ColliderState* c : b.children) {
            const Transform& ct = c->collider->transform();
            if (c->collider->gameObject().layer != c->layer) {
                c->layer = c->collider->gameObject().layer;
                masks = true;
            }
            if (!(ct.lossyScale() == c->scale)) {
                MarkDirty(b);
                continue;
            }
            if (&ct == &t) continue;
            // A child collider moved on its body: rebuild the compound (rare; rigs rarely move colliders).
            Vec3 rel = ct.localPosition();
            Quat relRot = ct.localRotation();
            for (const Transform* cur = ct.parent(); cur && cur != &t; cur = cur->parent()) {
                rel = cur->localRotation() * Vec3::Scale(cur->localScale(), rel) + cur->localPosition();
                relRot = cur->localRotation() * relRot;
            }
            rel = Vec3::Scale(t.lossyScale(), rel);
            if (!(rel == c->relPos) || !(relRot == c->relRot)) MarkDirty(b);
        }
        if (masks) {
            b.layerBits = 1u << (b.layer & 31);
            b.collideMask = settings.matrix[b.layer & 31];
            for (ColliderState* c : b.compoundIndex) {
                b.layerBits |= 1u << (c->layer & 31);
                b.collideMask |= settings.matrix[c->layer & 31];
            }
        }
    }
}

void WorldState::RefreshWheelFrames() {
    for (auto& wp : wheels_) {
        WheelState& w = *wp;
        if (!w.body) continue;
        const Transform& bt = w.body->rb->transform();
        const Transform& wt = w.wheel->transform();
        Vec3 p = Vec3::zero();
        Quat q = Quat::identity();
        if (&wt != &bt) {
            p = wt.localPosition();
            q = wt.localRotation();
            for (const Transform* cur = wt.parent(); cur && cur != &bt; cur = cur->parent()) {
                p = cur->localRotation() * Vec3::Scale(cur->localScale(), p) + cur->localPosition();
                q = cur->localRotation() * q;
            }
            p = Vec3::Scale(bt.lossyScale(), p);
        }
        w.local = ToBt(p, q);
    }
}

void WorldState::WriteBack() {
    // Parents first, so that a body under another body's object ends where physics put it.
    std::vector<std::pair<int, BodyState*>> order;
    order.reserve(bodies_.size());
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        const bool dynamic = !b.body->isStaticOrKinematicObject();
        if ((dynamic && (b.wasActive || b.body->isActive())) || b.moved) order.emplace_back(Depth(b.rb->transform()), &b);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        const btTransform pose = b->ObjectPose();
        b->rb->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->moved = false;
    }
    // Read back what the transforms hold (their own rounding), so that only code's writes look like teleports.
    for (auto& [depth, b] : order) {
        b->lastPos = b->rb->transform().position();
        b->lastRot = b->rb->transform().rotation();
    }
}

} // namespace wc::bullet
