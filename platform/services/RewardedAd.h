#pragma once
// A full-screen advert that earns a reward once it has been watched for the network's reward time;
// closed earlier, it earns nothing. Loaded through the advert network; shown once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/FullScreenAd.h"

namespace wc {

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    explicit RewardedAd(HouseAd ad) : FullScreenAd(std::move(ad)) {}
    // `onEarned` runs on the frame loop when the player has watched long enough.
    void Show(std::function<void(Reward)> onEarned);
};

} // namespace wc
