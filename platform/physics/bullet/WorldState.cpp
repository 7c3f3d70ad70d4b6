/*
 * Keeps a Bullet world in step with the game's bodies, colliders, joints and wheels. Adding or
 * changing a component creates or detaches its state and queues it; Flush later drains the queues,
 * colliders first, then compounds, joints and wheels, because each stage builds on the one before.
 * A collider ends up either as a child of the nearest body's compound or as a Bullet object of its
 * own. The queues and the lists inside bodies hold plain pointers to states owned here, so a state
 * has to leave them all before it is destroyed.
 */
#include "platform/physics/bullet/WorldState.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/MeshContacts.h"
#include "platform/physics/bullet/ObjectTag.h"
#include "platform/physics/bullet/PhysicsSettings.h"
#include "platform/physics/bullet/ShapeFactory.h"

namespace wc::bullet {
namespace {

// A body that moves slower than this for two seconds falls asleep. Bullet's own thresholds (0.8 m/s,
// 1 rad/s) would freeze a slowly rolling bike.
constexpr float kSleepLinear = 0.05f;
// Bullet lets a body sleep only when both speeds are under their limits, so slow turning alone,
// about 3 degrees a second, keeps it awake.
constexpr float kSleepAngular = 0.05f;

// Does nothing when the value is absent, so callers need not know whether it was queued.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    std::erase(list, value);
}

// Keeps a state in a queue once however often it is marked, so a flush handles it a single time.
template <class T>
void PushUnique(std::vector<T*>& list, T* value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Destroys the state as well as unlisting it. The pointer passed in is dead afterwards, so this
// has to be the last step of a removal.
template <class T>
void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* value) {
    std::erase_if(list, [&](const std::unique_ptr<T>& p) { return p.get() == value; });
}

} // namespace

// Bullet places a body at its centre of mass, while the game places it at the object's origin.
// With com at (0, 0.5, 0) and an unrotated body at height 2, the object is at height 1.5.
btTransform BodyState::ObjectPose() const { return body->getWorldTransform() * Offset(-com); }

WorldState::WorldState() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    InstallCollisionFilter(dispatcher_);
    InstallMeshContacts(dispatcher_);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Sleeping and static objects keep their boxes; the adapter refreshes the ones code moves.
    world_.setForceUpdateAllAabbs(false);
    // Every penetration is resolved apart from the velocities, so pushing a body out of the ground never
    // makes it bounce (Bullet would only do that below 4 cm and bounce shallower hits).
    world_.getSolverInfo().m_splitImpulse = true;
    // Bullet compares this with the signed distance, which is negative in penetration. A depth of
    // 2 cm is -0.02, above Bullet's default of -0.04 and so not split, but it is never above 1.
    world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 1.0f;
    world_.getSolverInfo().m_numIterations = 20;
    const PhysicsSettings& settings = PhysicsSettings::Get();
    gravity_ = settings.gravity;
    matrixVersion_ = settings.matrixVersion;
    world_.setGravity(ToBt(gravity_));
}

WorldState::~WorldState() {
    // Components normally leave first (the scene destroys its objects before its systems); whatever is
    // left is taken out of Bullet before the world goes, and its component forgets it.
    for (auto& j : joints_) {
        // Constraints go before the bodies, since each refers to the bodies it joins.
        if (j->constraint) world_.removeConstraint(j->constraint.get());
        j->joint->state_ = nullptr;
    }
    for (auto& w : wheels_) w->wheel->state_ = nullptr;
    for (auto& c : colliders_) {
        if (c->object) world_.removeCollisionObject(c->object.get());
        c->collider->state_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_.removeRigidBody(b->body.get());
        b->rb->state_ = nullptr;
    }
}

// ---- registration -------------------------------------------------------------------------------------

BodyState* WorldState::AddBody(RigidBody& rb) {
    // Registers a body with an empty shape. Its colliders join at the next flush, through the
    // queues filled at the end.
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.rb = &rb;
    b.id = rb.instanceId();
    b.layer = rb.gameObject().layer;
    // The layer as a single bit, so layer 3 becomes 8; the mask keeps the shift within 32 bits.
    b.layerBits = 1u << (b.layer & 31);
    b.collideMask = PhysicsSettings::Get().matrix[b.layer & 31];
    const Transform& t = rb.transform();
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    b.com = Vec3::zero();
    // The empty shape and unit inertia only stand in until the flush rebuilds the compound, which
    // MarkDirty below asks for.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &b.empty, btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBt(b.lastPos, b.lastRot);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    // The index tells what kind of state the user pointer leads to. Own objects are tagged as
    // Collider instead, so the two must be set together.
    b.body->setUserIndex(static_cast<int>(TagKind::Body));
    b.body->setUserPointer(&b);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.body->setDamping(0, 0);  // damping is the adapter's, once a step
    // Adding a body gives it the world's gravity, so ApplyGravity has to come after this.
    world_.addRigidBody(b.body.get());
    b.inWorld = true;
    bodies_.push_back(std::move(state));
    ApplyKinematic(b);
    ApplyConstraints(b);
    ApplyGravity(b);
    MarkDirty(b);
    MarkSubtree(b);
    // The caller has to store this pointer in the component's state_ before the next flush,
    // because NearestBody passes over a rigid body without it and the queued colliders would not
    // find their way here.
    return &b;
}

// Sends everything attached to the body back to the queues before the body is destroyed, so the
// next flush can give it to a body further up or make it static.
void WorldState::RemoveBody(BodyState* body) {
    BodyState& b = *body;
    for (JointState* j : std::vector<JointState*>(b.joints)) {
        ReleaseJoint(*j);
        PushUnique(pendingJoints_, j);
    }
    for (WheelState* w : b.wheels) {
        w->body = nullptr;
        w->pending = true;
        PushUnique(pendingWheels_, w);
    }
    b.wheels.clear();
    // Loops over a copy, because MarkPending detaches the trigger and thereby takes it out of
    // b.triggers.
    for (ColliderState* c : std::vector<ColliderState*>(b.triggers)) MarkPending(*c);
    // The compound goes with the body; its colliders wait to be decided again (static, or another body).
    for (ColliderState* c : b.children) {
        // Done by hand rather than through Detach, which would rebuild the compound after each
        // child although it is about to go.
        c->body = nullptr;
        c->childIndex = -1;
        c->pending = true;
        PushUnique(pendingColliders_, c);
    }
    b.children.clear();
    b.compoundIndex.clear();
    if (b.inWorld) {
        btVector3 lo, hi;
        // The box is read while the body is still in the world; the sleepers in it are woken after
        // the removal, so that whatever rested on the body falls.
        b.body->getAabb(lo, hi);
        world_.removeRigidBody(b.body.get());
        b.inWorld = false;
        WakeInside(lo, hi);
    }
    // A body still queued for a rebuild would leave a dangling pointer for the next flush.
    EraseValue(dirtyBodies_, body);
    EraseOwned(bodies_, body);
}

ColliderState* WorldState::AddCollider(Collider& collider) {
    auto state = std::make_unique<ColliderState>();
    ColliderState& c = *state;
    c.collider = &collider;
    c.gameObject = &collider.gameObject();
    c.transform = &collider.transform();
    c.id = collider.instanceId();
    // A collider that does not join rigid bodies is a character: it gets its own kinematic object
    // even when a body sits above it.
    c.character = !collider.joinsRigidBody();
    c.trigger = collider.isTrigger();
    c.layer = collider.gameObject().layer;
    colliders_.push_back(std::move(state));
    MarkPending(c);
    return &c;
}

// Detach takes the collider out of Bullet and out of its body's lists, but not out of the pending
// queue, so that is cleared separately before the state is destroyed.
void WorldState::RemoveCollider(ColliderState* collider) {
    contacts_.Forget(*collider);
    Detach(*collider);
    EraseValue(pendingColliders_, collider);
    EraseOwned(colliders_, collider);
}

// Any change starts from the beginning: the collider leaves the world now, and the next flush
// decides again where it belongs and builds its shape.
void WorldState::ColliderChanged(ColliderState* collider) { MarkPending(*collider); }

JointState* WorldState::AddJoint(ConfigurableJoint& joint) {
    auto state = std::make_unique<JointState>();
    state->joint = &joint;
    JointState* j = state.get();
    joints_.push_back(std::move(state));
    RebaseJoint(*j);
    PushUnique(pendingJoints_, j);
    return j;
}

void WorldState::RemoveJoint(JointState* joint) {
    ReleaseJoint(*joint);
    EraseValue(pendingJoints_, joint);
    EraseOwned(joints_, joint);
}

WheelState* WorldState::AddWheel(WheelCollider& wheel) {
    auto state = std::make_unique<WheelState>();
    state->wheel = &wheel;
    // Starts fully extended, the length a wheel has in the air, until its first ray finds ground.
    state->suspensionLength = wheel.suspensionDistance();
    WheelState* w = state.get();
    wheels_.push_back(std::move(state));
    PushUnique(pendingWheels_, w);
    return w;
}

void WorldState::RemoveWheel(WheelState* wheel) {
    // A wheel still waiting for a body has none to be taken off.
    if (wheel->body) EraseValue(wheel->body->wheels, wheel);
    EraseValue(pendingWheels_, wheel);
    EraseOwned(wheels_, wheel);
}

// ---- attachment ---------------------------------------------------------------------------------------

void WorldState::MarkDirty(BodyState& b) {
    // The flag goes with the queue entry: Flush rebuilds only bodies whose flag is still set when
    // their turn comes.
    b.shapeDirty = true;
    PushUnique(dirtyBodies_, &b);
}

void WorldState::MarkPending(ColliderState& c) {
    // Detaching happens at once and attaching waits for the flush, so until then the collider is
    // absent from the world.
    Detach(c);
    PushUnique(pendingColliders_, &c);
}

void WorldState::MarkSubtree(BodyState& b) {
    // A new body takes over the colliders and wheels below it that a body further up (or none) held.
    for (Collider* c : b.rb->gameObject().GetComponentsInChildren<Collider>())
        if (c->state_ && c->state_->body != &b) MarkPending(*c->state_);
    // Wheels have no Bullet object, so unlisting them from the old body is enough. One that has a
    // nearer body further down is queued too, and NearestBody gives it back to that body.
    for (WheelCollider* w : b.rb->gameObject().GetComponentsInChildren<WheelCollider>()) {
        if (!w->state_ || w->state_->body == &b) continue;
        if (w->state_->body) EraseValue(w->state_->body->wheels, w->state_);
        w->state_->body = nullptr;
        w->state_->pending = true;
        PushUnique(pendingWheels_, w->state_);
    }
}

BodyState* WorldState::NearestBody(const GameObject& g) const {
    // The search starts at the object itself, so a body on the same object wins over one on a
    // parent. Null means the collider stands alone or the wheel has to wait.
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (const auto& comp : o.components())
            if (auto* rb = comp->As<RigidBody>(); rb && rb->alive() && rb->state_) return rb->state_;
    }
    return nullptr;
}

// Undoes ResolveCollider and leaves the collider marked pending but not queued. The two halves are
// independent: a trigger that follows a body has both an object and a body, a compound child only
// a body, static geometry only an object.
void WorldState::Detach(ColliderState& c) {
    if (c.object) {
        // The box has to be worked out before the object is released, for the waking further down.
        btVector3 lo, hi;
        c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
        world_.removeCollisionObject(c.object.get());
        c.object.reset();
        // Fills the gap with the last entry instead of shifting the rest. Removing entry 1 of 5
        // moves entry 4 to place 1, and that collider's index must follow. When the collider is
        // itself last, it is copied onto itself, which is why its own index is cleared only
        // afterwards.
        owned_[c.ownedIndex] = owned_.back();
        owned_[c.ownedIndex].collider->ownedIndex = c.ownedIndex;
        owned_.pop_back();
        c.ownedIndex = -1;
        // Only static geometry can have held up a sleeping body. c.body is still set for a trigger
        // that follows one, as it is cleared further down.
        if (!c.body && !c.trigger && !c.character) WakeInside(lo, hi);
    }
    if (c.body) {
        BodyState& b = *c.body;
        if (std::find(b.triggers.begin(), b.triggers.end(), &c) != b.triggers.end()) {
            EraseValue(b.triggers, &c);
        } else {
            EraseValue(b.children, &c);
            // Rebuilt now: the compound must never point at a shape that is about to go.
            RebuildShape(b);
        }
        c.body = nullptr;
    }
    c.childIndex = -1;
    c.pending = true;
}

void WorldState::ResolveCollider(ColliderState& c) {
    c.pending = false;
    Collider& collider = *c.collider;
    // Read again, since a change of trigger or layer may be what queued the collider.
    c.trigger = collider.isTrigger();
    c.layer = collider.gameObject().layer;
    BodyState* body = c.character ? nullptr : NearestBody(collider.gameObject());
    // Solid colliders become children, and the compound is only marked here, so a body that gains
    // ten colliders in one flush is rebuilt once for them.
    if (body && !c.trigger) {
        c.body = body;
        body->children.push_back(&c);
        MarkDirty(*body);
        return;
    }
    // Reached by triggers, characters and static geometry. Only a trigger can pass a body here,
    // the one it follows.
    MakeOwnObject(c, body);
}

// Makes the collider's shape from its current description and scale, both kept because ray queries
// need them to tell whether a ray starts inside. On false the collider has no shape, and the
// caller must leave it out.
bool WorldState::BuildColliderShape(ColliderState& c, bool dynamicBody) {
    Collider& collider = *c.collider;
    const ColliderShape desc = collider.shape();
    const Vec3 scale = collider.transform().lossyScale();
    c.desc = desc;
    c.scale = scale;
    c.shape.reset();
    c.meshTree.reset();
    // Bullet's triangle mesh shapes are meant for objects that do not move under forces, so a mesh
    // is refused here before anything is built.
    if (desc.kind == ColliderShape::Kind::Mesh && dynamicBody) {
        Log::Error(collider.gameObject().path() + ": a mesh collider cannot be part of a dynamic body; it is left out");
        return false;
    }
    BuiltShape built = BuildShape(desc, scale);
    if (!built.shape) {
        Log::Error(collider.gameObject().path() + ": " + std::string(collider.typeName()) + " has no shape: " + built.error);
        return false;
    }
    c.shape = std::move(built.shape);
    c.meshTree = std::move(built.meshTree);
    c.shape->setUserPointer(&c);
    return true;
}

void WorldState::MakeOwnObject(ColliderState& c, BodyState* follow) {
    // Without a shape the collider is no longer pending and has no object, so it stays out of the
    // world until something marks it pending again.
    if (!BuildColliderShape(c, false)) return;
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    o.setUserIndex(static_cast<int>(TagKind::Collider));
    o.setUserPointer(&c);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Objects that code moves are kinematic; the rest are static, including a trigger with no body
    // above it.
    const bool moving = c.character || follow;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    // Triggers and capsules keep testing against sleeping bodies; static geometry sleeps like Bullet's own.
    o.forceActivationState(c.trigger || moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (follow) {
        c.body = follow;
        follow->triggers.push_back(&c);
    }
    // The index and entry must exist before PlaceOwnObject, which writes the real pose over the
    // zero position and identity rotation given here.
    c.ownedIndex = static_cast<int>(owned_.size());
    owned_.push_back({&c, c.transform, c.gameObject, c.layer, Vec3::zero(), Quat::identity()});
    // Placed before it enters the world, so its first broadphase box is already in the right spot.
    PlaceOwnObject(c);
    world_.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // New solid ground can overlap sleeping bodies, which would not react to it until woken.
    if (!moving && !c.trigger) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        WakeInside(lo, hi);
    }
}

void WorldState::PlaceOwnObject(ColliderState& c) {
    const Transform& t = *c.transform;
    c.lastPos = t.position();
    c.lastRot = t.rotation();
    c.lastScale = t.lossyScale();
    // The character capsule stands upright whatever its object's rotation.
    const btTransform pose = c.character ? Offset(c.lastPos + Vec3::Scale(c.desc.center, c.lastScale))
                                         : ToBt(c.lastPos, c.lastRot) * CenterOffset(c.desc, c.lastScale);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    if (c.ownedIndex >= 0) {
        owned_[c.ownedIndex].pos = c.lastPos;
        owned_[c.ownedIndex].rot = c.lastRot;
    }
    // There is no broadphase handle before the object is added. Afterwards the box must be
    // refreshed here, because the world is set not to update the boxes of static objects by
    // itself.
    if (c.object->getBroadphaseHandle()) world_.updateSingleAabb(c.object.get());
}

void WorldState::WakeInside(const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Objects that are no body, and static or kinematic bodies, are left alone. The forced
            // activation is given only to bodies that really sleep.
            if (BodyOf(o) && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    // Resting bodies may lie a hair away from the box. With a floor's top at height 0, a crate
    // whose box starts at 0.03 is still found.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase_.aabbTest(aabbMin - margin, aabbMax + margin, waker);
}

// ---- flush --------------------------------------------------------------------------------------------

void WorldState::Flush() {
    // The flag stops a flush from starting inside another, since a query made while shapes are
    // being built would call this again and disturb the queues.
    if (flushing_ || !HasPending()) return;
    // What follows can add and remove objects, so what was collected for rays earlier no longer
    // holds.
    rayRegion_.valid = false;
    flushing_ = true;
    while (!pendingColliders_.empty()) {
        // The queue is swapped out before the loop, so anything queued meanwhile lands in a fresh
        // list and is taken in the next round rather than changing the list being walked.
        std::vector<ColliderState*> batch;
        batch.swap(pendingColliders_);
        for (ColliderState* c : batch) ResolveCollider(*c);
    }
    // Comes after the colliders, which mark the bodies they join as dirty.
    while (!dirtyBodies_.empty()) {
        std::vector<BodyState*> batch;
        batch.swap(dirtyBodies_);
        for (BodyState* b : batch)
            if (b->shapeDirty) RebuildShape(*b);
    }
    // One pass only, unlike the loops above: a joint that cannot be resolved yet goes back into
    // the queue, and repeating until it is empty would never end.
    std::vector<JointState*> joints;
    joints.swap(pendingJoints_);
    for (JointState* j : joints) {
        ResolveJoint(*j);
        if (j->pending) pendingJoints_.push_back(j);
    }
    // Wheels without a body are kept for a later flush in the same way.
    std::vector<WheelState*> wheels;
    wheels.swap(pendingWheels_);
    for (WheelState* w : wheels) {
        ResolveWheel(*w);
        if (w->pending) pendingWheels_.push_back(w);
    }
    flushing_ = false;
}

void WorldState::ResolveWheel(WheelState& w) {
    BodyState* body = NearestBody(w.wheel->gameObject());
    if (!body) return;  // waits for a body above it
    w.body = body;
    w.pending = false;
    // Added without a search for duplicates, so whatever queues a wheel must first have taken it
    // off its old body's list.
    body->wheels.push_back(&w);
}

} // namespace wc::bullet
