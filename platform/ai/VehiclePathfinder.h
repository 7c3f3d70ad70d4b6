#pragma once
// The path finding a car's AI needs: routes along the scene's navigation mesh. A car's AI without one of
// these on the same object cannot drive to a destination.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

namespace wc {

class VehiclePathfinder final : public Behaviour {
    WC_COMPONENT(VehiclePathfinder)
public:
    float snapMetres = 40;  // how far off the road an end may be and still be joined to it

    // False (with `corners` empty) when the scene has no navigation mesh or nothing joins the two.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    void Reflect(Reflector& r) override;
};

} // namespace wc
