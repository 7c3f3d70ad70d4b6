#include "platform/services/RewardedAd.h"

#include "platform/services/AdPanel.h"

namespace wc {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    AdNetwork::Fetch(adUnitId, [callback = std::move(callback)](AdNetwork::Answer answer) {
        if (answer.ad) callback(std::make_shared<RewardedAd>(*answer.ad), std::nullopt);
        else callback(nullptr, answer.error);
    });
}

bool RewardedAd::CanShowAd() const { return !shown_ && !destroyed_ && !AdPanel::anyOpen(); }

void RewardedAd::Show(std::function<void(Reward)> onEarned) {
    if (!CanShowAd()) return;
    shown_ = true;
    auto self = shared_from_this();
    AdPanel::Open(
        ad_, AdPanel::Kind::Rewarded, [onEarned = std::move(onEarned)] { if (onEarned) onEarned(Reward{}); },
        [self] { self->OnAdFullScreenContentClosed.Invoke(); });
}

void RewardedAd::Destroy() { destroyed_ = true; }

} // namespace wc
