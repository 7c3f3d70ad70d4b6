#pragma once
// The physics of one scene, created on first use by scene.System<PhysicsWorld>(). Each fixed step it reads
// code's changes (teleported transforms, kinematic moves, forces), runs Bullet in kSubSteps substeps,
// writes dynamic bodies' poses into their transforms and delivers collision and trigger events.
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace wc {

namespace bullet { class WorldState; }

class PhysicsWorld final : public SceneSystem {
public:
    // Bullet substeps per fixed step: 200 Hz keeps stiff wheel joints stable and free fall within 0.5 %.
    static constexpr int kSubSteps = 4;
    // Contacts sliding slower than this (m/s) use static friction, faster ones dynamic friction.
    static constexpr float kStickSpeed = 0.05f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    Scene& scene() const { return scene_; }

    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    // Whether the ray hits anything, without looking for the nearest hit.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers);

    // The world the static queries use: the active scene's, or else the newest world alive (a scene a test
    // builds by hand). nullptr when there is none.
    static PhysicsWorld* Current();
    // The world of a component's scene, created if needed.
    static PhysicsWorld& Of(const Component& c);

    bullet::WorldState& state() { return *state_; }

private:
    Scene& scene_;
    std::unique_ptr<bullet::WorldState> state_;
};

} // namespace wc
