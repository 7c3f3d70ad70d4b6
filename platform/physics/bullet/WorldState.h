#pragma once
// Everything a scene's physics world holds: the Bullet world and the records of the scene's live bodies,
// colliders, joints and wheels. Components reach it through PhysicsWorld::state(); structural changes
// (a collider added, a body's shape grown) wait for Flush, which every step and query runs first.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/ColliderState.h"
#include "platform/physics/bullet/CollisionFilter.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/JointState.h"
#include "platform/physics/bullet/WheelState.h"

namespace wc {
class RigidBody;
class Collider;
class ConfigurableJoint;
class WheelCollider;
class CharacterController;
class Transform;
class GameObject;
enum class CollisionFlags : int;
}

namespace wc::bullet {

// Which colliders a query or wheel ray may report.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    const BodyState* ignoreBody = nullptr;          // the wheel's own body
    const Transform* ignoreHierarchy = nullptr;     // the character's own object and below
    bool anyHit = false;  // only whether the ray hits: the walk ends at the first hit it accepts
};

class WorldState {
public:
    WorldState();
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // Registration, from the components' activation calls.
    BodyState* AddBody(RigidBody& rb);
    void RemoveBody(BodyState* body);
    ColliderState* AddCollider(Collider& collider);
    void RemoveCollider(ColliderState* collider);
    void ColliderChanged(ColliderState* collider);
    JointState* AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(JointState* joint);
    WheelState* AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelState* wheel);

    void Flush();
    void Step(float dt);
    // Compound, centre of mass and inertia from the body's colliders as they are now.
    void RebuildShape(BodyState& b);

    // Bodies (BodyOps.cpp).
    void ApplyMassProps(BodyState& b);
    void ApplyKinematic(BodyState& b);
    void ApplyConstraints(BodyState& b);
    void ApplyGravity(BodyState& b);
    void ApplyCenterOfMass(BodyState& b, Vec3 com);
    void Teleport(BodyState& b, Vec3 position, Quat rotation);
    void Wake(BodyState& b);

    // Joints (JointBuilder.cpp).
    void RebaseJoint(JointState& j);
    // Connected body or collision setting changed: the constraint is made again at the next flush.
    void RebuildJoint(JointState& j);
    void ConfigureJoint(JointState& j);
    void RefreshJointFrames(JointState& j);

    // Queries (WorldQueries.cpp). Distances are along the normalised direction.
    // A wheel's ray passes what the wheel gathered for the step (WheelRays.cpp).
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter, RaycastHit& hit,
                 ColliderState** hitState = nullptr, const WheelReach* reach = nullptr);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const QueryFilter& filter,
                    RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, const QueryFilter& filter);
    QueryFilter Filter(int layerMask, QueryTriggerInteraction triggers) const;
    // Rays inside the box test only what it held when the region began, until it ends or the world
    // changes (RayRegion.cpp).
    void BeginRayRegion(Vec3 lo, Vec3 hi);
    void EndRayRegion() { rayRegion_.valid = false; }
    bool Accepts(const QueryFilter& filter, const ColliderState& c) const;

    // The character capsule (CharacterMotor.cpp).
    CollisionFlags MoveCharacter(CharacterController& cc, ColliderState& state, Vec3 motion, bool& grounded);

    // Wakes sleeping bodies whose boxes overlap a region (a static collider moved or went away).
    void WakeInside(const btVector3& aabbMin, const btVector3& aabbMax);
    void PlaceOwnObject(ColliderState& c);

private:
    void ResolveCollider(ColliderState& c);
    void Detach(ColliderState& c);
    void MakeOwnObject(ColliderState& c, BodyState* follow);
    bool BuildColliderShape(ColliderState& c, bool dynamicBody);
    void ResolveJoint(JointState& j);
    void ReleaseJoint(JointState& j);
    void ResolveWheel(WheelState& w);
    void MarkSubtree(BodyState& b);
    void MarkDirty(BodyState& b);
    void MarkPending(ColliderState& c);
    BodyState* NearestBody(const GameObject& g) const;
    bool HasPending() const {
        return !pendingColliders_.empty() || !dirtyBodies_.empty() || !pendingJoints_.empty() || !pendingWheels_.empty();
    }

    // Step phases (WorldSync.cpp, WorldStep.cpp, WheelSolver.cpp).
    void SyncSettings();
    void SyncBodies();
    void SyncObjects();
    void PrepareVelocities(float dt);
    void BeginSubstep(int index, float h);
    void ApplyJointForces(float h);
    void UpdateWheels(float h);
    // `gravity`: the settings' gravity's length, worked out once for all the wheels.
    void UpdateWheel(WheelState& w, const btTransform& bodyPose, float h, float gravity);
    void RefreshWheelFrames();
    void GatherWheelReaches(float dt);
    void PlaceWheelReach(WheelState& w, const btTransform& bodyPose, float dt);
    void GatherWheelReach(const std::vector<WheelState*>& wheels);
    void ListMovingSolids();
    bool CastGathered(const WheelReach& reach, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& result);
    bool CastInRegion(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);
    void WakeForWheelInputs();
    void WriteBack();

    btDefaultCollisionConfiguration config_;
    StepDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    OverlapFilter filter_;
    ContactTracker contacts_;

    // Colliders with an object of their own, packed so that the per-step look at thousands of static
    // boxes reads one small entry and the transform of each.
    struct OwnedPose {
        ColliderState* collider = nullptr;
        const Transform* transform = nullptr;
        const GameObject* gameObject = nullptr;
        int layer = 0;
        Vec3 pos;
        Quat rot;
    };
    std::vector<OwnedPose> owned_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<std::unique_ptr<WheelState>> wheels_;
    std::vector<ColliderState*> pendingColliders_;
    std::vector<BodyState*> dirtyBodies_;
    std::vector<JointState*> pendingJoints_;
    std::vector<WheelState*> pendingWheels_;
    // The moving set's solid leaves for this substep's wheel rays, listed on the first ray that needs them.
    std::vector<const btDbvtNode*> movingSolids_, walkStack_;
    // For each car with driven wheels, this step: the box around all their reaches and, listed on its
    // first ray of a substep, the moving solids in it.
    struct CarReach {
        btVector3 lo, hi;
        std::vector<const btDbvtNode*> moving;
        int listedAt = -1;
    };
    std::vector<CarReach> carReaches_;
    int movingListings_ = 0;
    // A car's driven wheels and what lies around all of them, while their reaches are gathered.
    std::vector<WheelState*> reachWheels_;
    std::vector<const btDbvtProxy*> reachProxies_;
    std::vector<WheelReach::Triangle> reachTriangles_;
    // The ray region's settled objects and triangles, and the broadphase as it stood when they were gathered.
    WheelReach rayRegion_;
    int regionParse_ = 0, regionSettled_ = 0;
    std::vector<const btDbvtNode*> regionLeaves_;
    btAlignedObjectArray<const btDbvtNode*> regionStack_;
    bool movingListed_ = false;
    bool flushing_ = false;
    std::uint64_t matrixVersion_ = 0;
    Vec3 gravity_;
};

} // namespace wc::bullet
