#pragma once
// Scene queries on the active scene's physics world, and the settings every world shares: gravity, the
// layer collision matrix and whether queries see triggers. Layers are 0..31; a mask has bit n for layer n.
#include <cmath>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace wc {

class Collider;

class Physics {
public:
    static constexpr int kLayerCount = 32;
    // Default queries skip this layer (objects that must never block a ray, such as the rider's bones).
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Layers a and b stop (or start again) colliding with each other. Takes effect in the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Gravity, matrix, trigger queries and layer names back to their defaults (tests, new sessions).
    static void ResetSettings();

    // The nearest collider along the ray within maxDistance. Colliders that contain the origin are not hit.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether anything is hit: cheaper, as the search ends at the first hit instead of the nearest.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it overlaps at its start are not hit.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, ordered by creation.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace wc
