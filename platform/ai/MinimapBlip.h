#pragma once
// A mark the minimap draws at its object's place while the object is active and the blip enabled: a
// chasing police car, a delivery's destination.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

namespace wc {

class MinimapBlip final : public Behaviour {
    WC_COMPONENT(MinimapBlip)
public:
    Rgba color{0.9f, 0.2f, 0.2f, 1};
    float radius = 7;  // canvas units

    ~MinimapBlip() override { Leave(); }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The blips shown now, in the order they appeared.
    static const std::vector<MinimapBlip*>& shown();

private:
    void Leave();
};

} // namespace wc
