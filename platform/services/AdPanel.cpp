/*
 * Builds the advert's interface in code and runs its life from opening to closing. Open creates
 * the overlay, stores the callbacks and adds the widgets; Update then counts a rewarded advert
 * down and reports the reward, and Close removes the panel and reports the end. The reward is
 * reported when the countdown ends, not on closing, so a caller learns of it before onClosed. The
 * flags rewardEarned and closed_ keep either report from being repeated.
 */
#include "platform/services/AdPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/ServiceUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(AdPanel)

namespace {
// Above every canvas of the game and the banner.
constexpr int kSortingOrder = 1000;
const Rgba kWhite{1, 1, 1, 1};
const Rgba kDim{1, 1, 1, 0.72f};
} // namespace

void AdPanel::Reflect(Reflector& r) {
    r.Field("remainingSeconds", remainingSeconds);
    r.Field("rewardEarned", rewardEarned);
    r.Op("Close", &AdPanel::Close);
}

AdPanel& AdPanel::Open(const HouseAd& ad, Kind kind, std::function<void()> onEarned, std::function<void()> onClosed) {
    using namespace service_ui;
    // Needs an active scene, as the pointer is dereferenced unchecked; anyOpen, in contrast,
    // accepts having none.
    GameObject& root = Overlay(*SceneManager::activeScene(), kind == Kind::Rewarded ? "RewardedAd" : "InterstitialAd",
                               kSortingOrder);
    AdPanel* panel = root.AddComponent<AdPanel>();
    panel->kind_ = kind;
    panel->onEarned_ = std::move(onEarned);
    panel->onClosed_ = std::move(onClosed);
    // Set before the widgets are built, because ShowCountdown below reads it for the first label.
    panel->remainingSeconds = kind == Kind::Rewarded ? AdNetwork::settings().rewardSeconds : 0;

    // The backdrop takes every touch, so nothing of the game under the advert can be pressed.
    Cover(root, "Backdrop", Rgba{0.02f, 0.03f, 0.05f, 0.92f});
    Image& card = Panel(root, "Card", {0.5f, 0.5f}, {0, -10}, {820, 520}, ad.background, 36);
    card.borderColor = ad.accent;
    card.borderWidth = 4;
    GameObject& c = card.gameObject();
    Image& badge = Panel(c, "Badge", {0, 1}, {70, -34}, {104, 36}, Rgba{1, 1, 1, 0.16f}, 18);
    Label(badge.gameObject(), "Text", "Anúncio", 20, kDim, true, 2);
    Image& stripe = Panel(c, "Stripe", {0.5f, 1}, {0, -150}, {820, 150}, ad.accent, 0);
    stripe.color.a = 0.9f;
    Label(stripe.gameObject(), "Title", ad.title, 64, Rgba{0.06f, 0.07f, 0.1f, 1}, true, 6);
    Image& bodyBox = Panel(c, "BodyBox", {0.5f, 0.5f}, {0, -20}, {720, 110}, Rgba{0, 0, 0, 0}, 0);
    bodyBox.raycastTarget = false;
    Label(bodyBox.gameObject(), "Body", ad.body, 34, kWhite, false, 4).wrap = true;
    PushButton(c, "Action", {0.5f, 0}, {0, 80}, {360, 84}, ad.accent, ad.action, 34, Rgba{0.06f, 0.07f, 0.1f, 1}, [] {});
    // An interstitial gets no countdown label, so countdown_ stays empty and ShowCountdown returns
    // at once.
    if (kind == Kind::Rewarded) {
        Image& timer = Panel(c, "Countdown", {1, 1}, {-200, -34}, {240, 40}, Rgba{0, 0, 0, 0.45f}, 20);
        panel->countdown_ = &Label(timer.gameObject(), "Text", "", 22, kWhite, true, 2);
        panel->ShowCountdown();
    }
    AdPanel* self = panel;
    PushButton(c, "Close", {1, 1}, {-38, -34}, {52, 52}, Rgba{0, 0, 0, 0.55f}, "×", 28, kWhite, [self] { self->Close(); });
    root.GetComponent<Canvas>()->Layout();
    return *panel;
}

bool AdPanel::anyOpen() {
    Scene* scene = SceneManager::activeScene();
    return scene && scene->FindObjectOfType<AdPanel>() != nullptr;
}

void AdPanel::ShowCountdown() {
    Text* t = countdown_.get();
    if (!t) return;
    // Rounded up, so 4.2 seconds left reads 5 s and the label does not show 0 s while time
    // remains.
    t->text = rewardEarned ? "Recompensa garantida!"
                           : "Recompensa em " + std::to_string(static_cast<int>(std::ceil(remainingSeconds))) + " s";
}

void AdPanel::Update() {
    // Once the reward is earned nothing more is counted, and the label keeps its final message.
    if (kind_ != Kind::Rewarded || rewardEarned) return;
    remainingSeconds = std::max(0.0f, remainingSeconds - Time::unscaledDeltaTime());
    if (remainingSeconds <= 0) {
        // Set before the callback runs, so the state already reads as earned inside it, and
        // ShowCountdown below switches to the final message in the same frame.
        rewardEarned = true;
        if (onEarned_) onEarned_();
    }
    ShowCountdown();
}

void AdPanel::Close() {
    // A second call, such as a repeated press, does nothing, so onClosed_ runs at most once.
    if (closed_) return;
    closed_ = true;
    // Gone before the listeners run, so a listener that shows the next advert finds the screen free.
    gameObject().scene().Destroy(gameObject());
    if (onClosed_) onClosed_();
}

} // namespace wc
