#pragma once
// Under the whole map lies a trigger: whatever falls into it (a bike, the car, the rider, his ragdoll)
// is put back at once, upright, on the nearest street, so a player is never lost below the world.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

namespace wc {

class Collider;
class Transform;

class FallRescue : public Behaviour {
    WC_COMPONENT(FallRescue)
public:
    Vec3 fallback;          // where to go when no street is near (the spawn point)
    float searchMetres = 80;  // how far around the fall a street is looked for
    float lift = 0.15f;     // metres above the street the object is set down

    void Reflect(Reflector& r) override;
    void OnTriggerEnter(Collider& other) override;

    // Where an object that fell at `at` is put back: the nearest street, or the fallback.
    Vec3 LandingFor(Vec3 at) const;

private:
    // Several colliders of one object fall in together: it is put back once.
    const Transform* lastRescued_ = nullptr;
    std::uint64_t lastFrame_ = 0;
};

} // namespace wc
