/*
 * Loads through the shared fetch; Show wraps the caller's callback to supply a default Reward and
 * tolerate an empty callback.
 */
#include "platform/services/RewardedAd.h"

namespace wc {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    Fetch<RewardedAd>(adUnitId, std::move(callback));
}

void RewardedAd::Show(std::function<void(Reward)> onEarned) {
    Present(AdPanel::Kind::Rewarded, [onEarned = std::move(onEarned)] { if (onEarned) onEarned(Reward{}); });
}

} // namespace wc
