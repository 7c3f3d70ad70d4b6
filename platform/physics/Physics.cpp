/*
 * Static entry points for physics settings and scene queries. Settings live in one PhysicsSettings
 * object and can be changed with no world alive. Queries go to PhysicsWorld::Current(), looked up
 * afresh on each call, and report no hit when there is no world.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsSettings.h"

namespace wc {
namespace {

using bullet::PhysicsSettings;

bool ValidLayer(int layer, const char* operation) {
    if (layer >= 0 && layer < Physics::kLayerCount) return true;
    Log::Error(std::string(operation) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

} // namespace

Vec3 Physics::gravity() { return PhysicsSettings::Get().gravity; }
void Physics::SetGravity(Vec3 g) { PhysicsSettings::Get().gravity = g; }
bool Physics::queriesHitTriggers() { return PhysicsSettings::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSettings::Get().queriesHitTriggers = hit; }

// The matrix keeps one row of bits per layer and must stay symmetric, so both rows are written.
// Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. With a equal to b the same bit
// is written twice, which does no harm.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    PhysicsSettings& s = PhysicsSettings::Get();
    auto set = [&](int row, int column) {
        if (ignore) s.matrix[row] &= ~(1u << column);
        else s.matrix[row] |= 1u << column;
    };
    set(a, b);
    set(b, a);
    // Counts up on each accepted call, even one that leaves the matrix as it was, so a differing
    // number tells a reader that its copy may be out of date.
    ++s.matrixVersion;
}

// A layer outside the range logs an error and answers false, the same answer as for a pair that
// does collide.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision")) return false;
    return !PhysicsSettings::Get().Collide(a, b);
}

void Physics::ResetSettings() {
    PhysicsSettings& s = PhysicsSettings::Get();
    // The assignment below would also put the counter back to its starting value, which a reader
    // may have seen before. Carrying it over and adding one, say from 7 to 8, makes the reset show
    // up as a change.
    const std::uint64_t version = s.matrixVersion;
    s = PhysicsSettings();
    s.matrixVersion = version + 1;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world the result is false and hit is left untouched.
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

} // namespace wc
