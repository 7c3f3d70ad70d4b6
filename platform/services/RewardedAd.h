#pragma once
// A full-screen advert that earns a reward once it has been watched for the network's reward time;
// closed earlier, it earns nothing. Loaded through the advert network; shown once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/ui/UiEvent.h"

namespace wc {

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    explicit RewardedAd(HouseAd ad) : ad_(std::move(ad)) {}
    bool CanShowAd() const;
    // `onEarned` runs on the frame loop when the player has watched long enough.
    void Show(std::function<void(Reward)> onEarned);
    void Destroy();
    UiEvent<> OnAdFullScreenContentClosed;

private:
    HouseAd ad_;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace wc
