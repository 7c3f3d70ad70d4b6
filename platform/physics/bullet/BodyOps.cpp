// Rigid-body state kept in step with the component: shape, mass, centre of mass, kinematic flag, axes.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/PhysicsSettings.h"
#include "platform/physics/bullet/ShapeFactory.h"
#include "platform/physics/bullet/WorldState.h"

namespace wc::bullet {
namespace {

constexpr float kMinMass = 1e-7f;
// A body with no collider spins like a half-metre ball of its mass.
constexpr float kBareInertiaPerKg = 0.1f;

// The pose of `t` in `ancestor`'s frame, composed from local values so that it reads the same every step
// however the hierarchy moves.
bool RelativeToAncestor(const Transform& t, const Transform& ancestor, Vec3& pos, Quat& rot) {
    pos = Vec3::zero();
    rot = Quat::identity();
    if (&t == &ancestor) return true;
    pos = t.localPosition();
    rot = t.localRotation();
    for (const Transform* cur = t.parent(); cur != &ancestor; cur = cur->parent()) {
        if (!cur) return false;
        pos = cur->localRotation() * Vec3::Scale(cur->localScale(), pos) + cur->localPosition();
        rot = cur->localRotation() * rot;
    }
    pos = Vec3::Scale(ancestor.lossyScale(), pos);
    return true;
}

bool HasExplicit(Vec3 v) { return v.x != 0 || v.y != 0 || v.z != 0; }

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::fabs(t.getRotation().w()) > 1 - 1e-7f;
}

} // namespace

void WorldState::RebuildShape(BodyState& b) {
    b.shapeDirty = false;
    RigidBody& rb = *b.rb;
    const bool dynamic = !rb.isKinematic();
    const PhysicsSettings& settings = PhysicsSettings::Get();
    std::sort(b.children.begin(), b.children.end(), [](auto* x, auto* y) { return x->id < y->id; });
    b.layer = rb.gameObject().layer;
    b.layerBits = 1u << (b.layer & 31);
    b.collideMask = settings.matrix[b.layer & 31];
    std::vector<ColliderState*> built;
    for (ColliderState* c : b.children) {
        c->childIndex = -1;
        Vec3 relPos;
        Quat relRot;
        if (!RelativeToAncestor(c->collider->transform(), rb.transform(), relPos, relRot)) continue;
        const Vec3 scale = c->collider->transform().lossyScale();
        const bool stale = !c->shape || !(c->desc == c->collider->shape()) || !(c->scale == scale) ||
                           (dynamic && c->desc.kind == ColliderShape::Kind::Mesh);
        if (stale && !BuildColliderShape(*c, dynamic)) continue;
        c->relPos = relPos;
        c->relRot = relRot;
        c->childLocal = ToBt(relPos, relRot) * CenterOffset(c->desc, c->scale);
        c->childIndex = static_cast<int>(built.size());
        c->layer = c->collider->gameObject().layer;
        built.push_back(c);
        b.layerBits |= 1u << (c->layer & 31);
        b.collideMask |= settings.matrix[c->layer & 31];
    }

    Vec3 com = rb.centerOfMass_;
    if (rb.automaticCenterOfMass_) {
        float volume = 0;
        Vec3 sum;
        for (ColliderState* c : built) {
            const float v = Volume(c->desc, c->scale);
            volume += v;
            sum += FromBt(c->childLocal.getOrigin()) * v;
        }
        com = volume > 0 ? sum / volume : Vec3::zero();
    }

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &b.empty;
    if (built.size() == 1 && IsIdentity(Offset(-com) * built[0]->childLocal)) {
        // The usual ball or crate: its one shape sits on the centre of mass, and Bullet's compound
        // machinery would only cost time in every contact.
        shape = built[0]->shape.get();
    } else if (!built.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(built.size()));
        for (ColliderState* c : built) compound->addChildShape(Offset(-com) * c->childLocal, c->shape.get());
        shape = compound.get();
    }
    const btTransform objectPose = b.ObjectPose();
    const btVector3 w = b.body->getAngularVelocity();
    const btVector3 v = b.body->getLinearVelocity() + w.cross(objectPose.getBasis() * ToBt(com - b.com));
    if (b.inWorld) world_.removeRigidBody(b.body.get());
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    b.compoundIndex = std::move(built);
    b.com = com;
    b.body->setWorldTransform(objectPose * Offset(com));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (dynamic) b.body->setLinearVelocity(v);
    ApplyMassProps(b);
    world_.addRigidBody(b.body.get());
    b.inWorld = true;
    ApplyGravity(b);
    for (JointState* j : b.joints) RefreshJointFrames(*j);
}

void WorldState::ApplyMassProps(BodyState& b) {
    RigidBody& rb = *b.rb;
    const float mass = std::max(rb.mass(), kMinMass);
    Vec3 inertia = rb.inertiaTensor_;
    if (!HasExplicit(inertia)) {
        float volume = 0;
        for (ColliderState* c : b.compoundIndex) volume += Volume(c->desc, c->scale);
        if (volume <= 0) {
            inertia = Vec3::one() * (kBareInertiaPerKg * mass);
        } else {
            // Each collider's share of the mass by volume, moved to the centre of mass (parallel axes);
            // products of inertia are dropped, so the body's axes are taken as its principal axes.
            btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (ColliderState* c : b.compoundIndex) {
                const float m = mass * Volume(c->desc, c->scale) / volume;
                const btVector3 local = LocalInertia(c->desc, c->scale, m);
                const btMatrix3x3& r = c->childLocal.getBasis();
                btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
                sum += r * diag * r.transpose();
                const btVector3 d = c->childLocal.getOrigin() - ToBt(b.com);
                const float d2 = d.length2();
                btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                                  -d.y() * d.x(), d2 - d.y() * d.y(), -d.y() * d.z(),
                                  -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
                sum += shift * m;
            }
            const float floor = 1e-6f * mass;
            inertia = Vec3{std::max(sum[0][0], floor), std::max(sum[1][1], floor), std::max(sum[2][2], floor)};
        }
    }
    b.inertia = inertia;
    if (rb.isKinematic()) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        // Zero mass makes Bullet call the body static; it is kinematic, and stays in the moving list.
        b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        b.body->setMassProps(mass, ToBt(inertia));
    }
    b.body->updateInertiaTensor();
}

void WorldState::ApplyKinematic(BodyState& b) {
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags();
    if (b.rb->isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Left where it is for a while, it sleeps like a body at rest, and its pairs with sleeping or
        // static neighbours are no longer tested (a parked bike on its stand). A move or a write wakes it.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        b.moveTarget = false;
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    ApplyMassProps(b);
    ApplyGravity(b);
    for (ColliderState* c : b.children)
        if (c->desc.kind == ColliderShape::Kind::Mesh) MarkDirty(b);
}

void WorldState::ApplyConstraints(BodyState& b) {
    const RigidBodyConstraints f = b.rb->constraints();
    auto keep = [&](RigidBodyConstraints flag) { return HasFlag(f, flag) ? 0.0f : 1.0f; };
    const btVector3 linear(keep(RigidBodyConstraints::FreezePositionX), keep(RigidBodyConstraints::FreezePositionY),
                           keep(RigidBodyConstraints::FreezePositionZ));
    const btVector3 angular(keep(RigidBodyConstraints::FreezeRotationX), keep(RigidBodyConstraints::FreezeRotationY),
                            keep(RigidBodyConstraints::FreezeRotationZ));
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
}

void WorldState::ApplyGravity(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.rb->useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void WorldState::ApplyCenterOfMass(BodyState& b, Vec3 com) {
    if (com == b.com) return;
    if (!b.compound && !b.compoundIndex.empty()) {
        RebuildShape(b);  // a lone shape moving off the centre of mass needs a compound after all
        return;
    }
    const btTransform objectPose = b.ObjectPose();
    btRigidBody& body = *b.body;
    // The point that becomes the centre of mass keeps its velocity: v + w x r.
    const btVector3 shift = objectPose.getBasis() * ToBt(com - b.com);
    const btVector3 v = body.getLinearVelocity() + body.getAngularVelocity().cross(shift);
    b.com = com;
    if (b.compound) {
        for (ColliderState* c : b.compoundIndex)
            b.compound->updateChildTransform(c->childIndex, Offset(-com) * c->childLocal, false);
        b.compound->recalculateLocalAabb();
    }
    body.setWorldTransform(objectPose * Offset(com));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (!body.isStaticOrKinematicObject()) body.setLinearVelocity(v);
    ApplyMassProps(b);
    if (b.inWorld) world_.updateSingleAabb(&body);
    for (JointState* j : b.joints) RefreshJointFrames(*j);
}

void WorldState::Teleport(BodyState& b, Vec3 position, Quat rotation) {
    const btTransform pose = ToBt(position, rotation.normalized()) * Offset(b.com);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.moveTarget = false;
    if (b.inWorld) world_.updateSingleAabb(b.body.get());
    Wake(b);
}

void WorldState::Wake(BodyState& b) {
    if (!b.body->isStaticObject()) b.body->activate(true);
}

} // namespace wc::bullet
