#pragma once
// A full-screen advert over the game: the house advert on a card, a close button, and for a rewarded
// advert the countdown to its reward. An interstitial can be closed at once; a rewarded advert earns its
// reward once it has been watched for the network's reward time, and closing it earlier loses it.
// Adverts count real time, so they run on while the game is frozen.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/services/AdNetwork.h"

namespace wc {

class Text;

class AdPanel final : public Behaviour {
    WC_COMPONENT(AdPanel)
public:
    enum class Kind : int { Interstitial, Rewarded };

    // Seconds left until a rewarded advert's reward (0 once earned, and for an interstitial).
    float remainingSeconds = 0;
    bool rewardEarned = false;

    void Reflect(Reflector& r) override;
    void Update() override;
    // The close button.
    void Close();

    // Opens over the active scene. `onEarned` runs once, when a rewarded advert's reward is earned;
    // `onClosed` when the panel closes.
    static AdPanel& Open(const HouseAd& ad, Kind kind, std::function<void()> onEarned, std::function<void()> onClosed);
    // A full-screen advert is open in the active scene.
    static bool anyOpen();

private:
    void ShowCountdown();
    Kind kind_ = Kind::Interstitial;
    Ref<Text> countdown_;
    std::function<void()> onEarned_;
    std::function<void()> onClosed_;
    bool closed_ = false;
};

} // namespace wc
