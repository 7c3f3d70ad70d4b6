/*
 * Moves the graphics and control choices between three places: the toggles on the panel, the
 * store, and the systems that use them. At start the saved values are put on the toggles; the
 * apply step then reads the toggles back, writes them to the store and pushes them out. The
 * toggles are therefore the source for applying, and a group with nothing switched on keeps its
 * stored value and leaves its system alone.
 */
#include "Scripts/ConfigMenu.h"

#include <optional>

#include "Scripts/MotoPhysic/MobileController.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Store.h"
#include "platform/ui/Toggle.h"

namespace wc {

WC_REGISTER_COMPONENT(ConfigMenu)

namespace {

// The index of the first toggle that is on; none when the whole group is off.
std::optional<int> FirstOn(const std::vector<Ref<Toggle>>& group) {
    // If several are on, the lowest index wins; empty references are skipped but still count as
    // positions.
    for (std::size_t i = 0; i < group.size(); ++i)
        if (const Toggle* t = group[i].get(); t && t->isOn) return static_cast<int>(i);
    return std::nullopt;
}

void SwitchOn(const std::vector<Ref<Toggle>>& group, int index) {
    // An index the panel lacks (a store from another build) leaves the group as it is.
    if (index < 0 || index >= static_cast<int>(group.size())) return;
    if (Toggle* t = group[static_cast<std::size_t>(index)].get()) t->SetIsOnWithoutNotify(true);
}

bool IsOn(const Ref<Toggle>& t) { return t && t->isOn; }

void ApplyShadows(int index) {
    switch (index) {
    case 2:
        QualitySettings::SetShadows(ShadowQuality::HardOnly);
        QualitySettings::SetShadowResolution(ShadowResolution::High);
        QualitySettings::SetShadowDistance(30);
        break;
    case 1:
        QualitySettings::SetShadows(ShadowQuality::HardOnly);
        QualitySettings::SetShadowResolution(ShadowResolution::Low);
        QualitySettings::SetShadowDistance(18);
        break;
    case 0:
        QualitySettings::SetShadows(ShadowQuality::Disable);
        QualitySettings::SetShadowDistance(0);
        break;
    default: break;  // saved, but no such level to apply
    }
}

} // namespace

// A negative index counts as near, so every int gives a distance.
float FarClipForRenderDistance(int index) {
    if (index <= 0) return 200;
    if (index == 1) return 350;
    return 500;
}

void ConfigMenu::Reflect(Reflector& r) {
    r.Field("texturaToggles", texturaToggles);
    r.Field("sombraToggles", sombraToggles);
    r.Field("renderDistanceToggles", renderDistanceToggles);
    r.Field("controllerMode", controllerMode);
    r.Field("ambientOcclusionToggle", ambientOcclusionToggle);
    r.Field("bloomToggle", bloomToggle);
    r.Field("postProcessingVolume", postProcessingVolume);
    r.Op("AplicarConfiguracoes", &ConfigMenu::AplicarConfiguracoes);
}

void ConfigMenu::Start() { CarregarConfiguracoesSalvas(); }

void ConfigMenu::CarregarConfiguracoesSalvas() {
    const Store& store = Store::Current();
    // Set without notifying, so a listener cannot run the apply step halfway through the loading,
    // when groups not yet restored would be saved in their old state.
    if (Toggle* t = ambientOcclusionToggle.get()) t->SetIsOnWithoutNotify(store.GetInt("AmbientOcclusion", 0) == 1);
    if (Toggle* t = bloomToggle.get()) t->SetIsOnWithoutNotify(store.GetInt("Bloom", 0) == 1);
    SwitchOn(texturaToggles, store.GetInt("Texturas", 0));
    SwitchOn(sombraToggles, store.GetInt("Sombras", 1));
    SwitchOn(renderDistanceToggles, store.GetInt("RenderDistance", 1));
    SwitchOn(controllerMode, store.GetInt("ControllMode", 1));
    // Comes after all the toggles are set, since it reads them and overwrites the stored values.
    AplicarConfiguracoes();
}

void ConfigMenu::AplicarConfiguracoes() {
    Store& store = Store::Current();
    // A switch missing from the panel reads as off and is stored as 0.
    const bool ao = IsOn(ambientOcclusionToggle), bloom = IsOn(bloomToggle);
    store.SetInt("AmbientOcclusion", ao ? 1 : 0);
    store.SetInt("Bloom", bloom ? 1 : 0);
    PostProcessVolume* volume = postProcessingVolume.get();
    if (PostProcessProfile* profile = volume ? volume->profile.get() : nullptr) {
        if (AmbientOcclusionEffect* effect = profile->ambientOcclusion()) effect->active = ao;
        if (BloomEffect* effect = profile->bloom()) effect->active = bloom;
    }
    if (const auto i = FirstOn(texturaToggles)) {
        store.SetInt("Texturas", *i);
        // The toggle's position serves directly as the limit, so the order of texturaToggles
        // matters: the first gives 0, the third gives 2.
        QualitySettings::SetMasterTextureLimit(*i);
    }
    if (const auto i = FirstOn(sombraToggles)) {
        store.SetInt("Sombras", *i);
        ApplyShadows(*i);
    }
    if (const auto j = FirstOn(renderDistanceToggles)) {
        store.SetInt("RenderDistance", *j);
        // CityFog compares this distance in its Update and rescales the haze to it.
        if (Camera* main = Camera::main()) main->farClipPlane = FarClipForRenderDistance(*j);
    }
    if (const auto j = FirstOn(controllerMode)) {
        store.SetInt("ControllMode", *j);
        // Only the first choice, index 0, turns the arrows flag off.
        if (MobileController* hub = MobileController::instance.get()) hub->IsOnArrows = *j != 0;
    }
    store.Save();
}

} // namespace wc
