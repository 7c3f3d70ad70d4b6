#pragma once
// The sun: a directional light shining along its transform's forward axis. Whether it casts shadows,
// and how finely, follows the quality settings.
#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

namespace wc {

enum class LightShadows : int { None, Hard, Soft };

class Light final : public Behaviour {
    WC_COMPONENT(Light)
public:
    Rgba color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::Hard;
    float shadowStrength = 0.8f;

    void Reflect(Reflector& r) override;

    // The first enabled light of the active scene.
    static Light* sun();
};

} // namespace wc
