#include "content/AdvertLayer.h"

#include "Scripts/MonetizationManager.h"
#include "content/ServiceSettingsFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/ServiceUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {
// Over the game's own overlays, under the banner and the adverts themselves.
constexpr int kLoadingSortingOrder = 800;
} // namespace

GameObject& BuildAdvertLayer(Scene& scene) {
    LoadServiceSettings();
    using namespace service_ui;
    GameObject& adverts = scene.CreateGameObject("Adverts");
    auto* manager = adverts.AddComponent<MonetizationManager>();

    GameObject& loading = Overlay(scene, "LoadingAd", kLoadingSortingOrder);
    // Under the overlay nothing can be pressed twice while the advert is coming.
    Cover(loading, "Backdrop", Rgba{0.02f, 0.03f, 0.05f, 0.7f});
    Image& card = Panel(loading, "Card", {0.5f, 0.5f}, {0, 0}, {460, 120}, Rgba{0.1f, 0.12f, 0.17f, 0.96f}, 28);
    card.borderColor = Rgba{1, 0.7f, 0, 0.9f};
    card.borderWidth = 3;
    Label(card.gameObject(), "Text", "Carregando anúncio…", 30, Rgba{1, 1, 1, 1});
    loading.GetComponent<Canvas>()->Layout();
    loading.SetActive(false);
    manager->LoadingAd = &loading;
    return adverts;
}

} // namespace wc
