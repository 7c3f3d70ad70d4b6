/*
 * Shows a banner as a small overlay in the active scene. LoadAd asks AdNetwork for an advert, and
 * its answer builds the strip and then fires the loaded event, or fires the failed event instead.
 * The view and its pending answers meet in one State, which the view owns and the answers hold
 * weakly, so an answer can tell whether it is still wanted.
 */
#include "platform/services/BannerView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/ServiceUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace wc {
namespace {
// Above the game's overlays, below a full-screen advert.
constexpr int kSortingOrder = 900;
} // namespace

struct BannerView::State {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    Ref<GameObject> strip;
    bool destroyed = false;
};

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : state_(std::make_shared<State>()) {
    state_->adUnitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
}

// The strip lives in the scene and goes with it; a view dropped as its scene unloads must not reach
// into the scene being taken apart.
BannerView::~BannerView() {
    if (state_) state_->destroyed = true;
}

void BannerView::LoadAd(const AdRequest&) {
    std::weak_ptr<State> weak = state_;
    BannerView* self = this;
    AdNetwork::Fetch(state_->adUnitId, [weak, self](AdNetwork::Answer answer) {
        auto state = weak.lock();
        // The lock fails once the view is gone; after Destroy the view still holds the state, so
        // the flag stops the answer instead. Past this test self can be used.
        if (!state || state->destroyed) return;
        if (!answer.ad) {
            // A failed reload returns before the old strip is touched, so an earlier banner stays
            // up.
            self->OnBannerAdLoadFailed.Invoke(answer.error.value_or(AdError{}));
            return;
        }
        using namespace service_ui;
        const HouseAd& ad = *answer.ad;
        // Loading again replaces the strip rather than stacking a second one over it.
        if (GameObject* old = state->strip.get()) old->scene().Destroy(*old);
        GameObject& root = Overlay(*SceneManager::activeScene(), "BannerAd", kSortingOrder);
        const bool top = state->position == AdPosition::Top;
        const float h = state->size.height;
        // The offset is half the height, inward from the anchored edge: with height 56, -28 at the
        // top and 28 at the bottom.
        Image& strip = Panel(root, "Strip", {0.5f, top ? 1.0f : 0.0f}, {0, top ? -h / 2 : h / 2},
                             {state->size.width, h}, ad.background, 10);
        strip.borderColor = ad.accent;
        strip.borderWidth = 2;
        // The house banner opens nothing; touches go through to the controls it lies near.
        strip.raycastTarget = false;
        Image& tag = Panel(strip.gameObject(), "Badge", {0, 0.5f}, {28, 0}, {40, 22}, ad.accent, 6);
        tag.raycastTarget = false;
        Label(tag.gameObject(), "Text", "AD", 15, Rgba{0.06f, 0.07f, 0.1f, 1}, true, 1);
        Text& line = Label(strip.gameObject(), "Text", ad.title + "  ·  " + ad.action, 19, Rgba{1, 1, 1, 0.92f}, true, 8);
        line.rect()->anchoredPosition = {22, 0};
        line.wrap = false;
        root.GetComponent<Canvas>()->Layout();
        state->strip = &root;
        self->OnBannerAdLoaded.Invoke();
    });
}

void BannerView::Destroy() {
    // Destroy is final: a later LoadAd still asks the network, but its answer is dropped and
    // neither event fires.
    if (!state_ || state_->destroyed) return;
    state_->destroyed = true;
    if (GameObject* strip = state_->strip.get()) strip->scene().Destroy(*strip);
}

} // namespace wc
