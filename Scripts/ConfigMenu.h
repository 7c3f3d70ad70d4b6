#pragma once
// The settings panel: texture quality, shadows, view distance and control mode as groups of choices,
// and ambient occlusion and bloom as switches. The saved choices come back when the panel starts and
// are applied at once; every change is saved and pushed into the renderer, the effects, the main
// camera and the touch controls.
#include <vector>

#include "platform/core/Behaviour.h"

namespace wc {

class PostProcessVolume;
class Toggle;

class ConfigMenu : public Behaviour {
    WC_COMPONENT(ConfigMenu)
public:
    std::vector<Ref<Toggle>> texturaToggles;
    std::vector<Ref<Toggle>> sombraToggles;
    std::vector<Ref<Toggle>> renderDistanceToggles;
    std::vector<Ref<Toggle>> controllerMode;
    Ref<Toggle> ambientOcclusionToggle;
    Ref<Toggle> bloomToggle;
    Ref<PostProcessVolume> postProcessingVolume;

    void AplicarConfiguracoes();

    void Reflect(Reflector& r) override;
    void Start() override;

private:
    void CarregarConfiguracoesSalvas();
};

// View distance by the chosen index: near 200 m, middle 350 m, anything further 500 m.
float FarClipForRenderDistance(int index);

} // namespace wc
