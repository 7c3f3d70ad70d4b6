#pragma once
// The advert layer of a scene: the banner at the top, and interstitial and rewarded adverts that pay
// for features. A show call shows a ready advert at once, or loads one behind the loading overlay (for
// at most 15 s of game time) and shows it when it arrives. After the advert the reward named by the
// caller's reward type follows, 0.2 s later: unlocking a bike, saving a customisation, the drone, the
// rider getting up, the restart, a start of the game.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace wc {

class BannerView;
class InterstitialAd;
class RewardedAd;

class MonetizationManager : public Behaviour {
    WC_COMPONENT(MonetizationManager)
public:
    static inline Ref<MonetizationManager> instance;

    // Shown while an advert asked for by a show call is loading.
    Ref<GameObject> LoadingAd;

    MonetizationManager();
    ~MonetizationManager() override;

    void Reflect(Reflector& r) override;
    void Start() override;

    void ShowInterstitialAd(std::string rewardType);
    void ShowRewardedAd(std::string rewardType);
    // Grants a reward without an advert.
    void ApplyReward(std::string rewardType);

    Coroutine RequestBannerAd();
    Coroutine RequestInterstitialAd(std::string rewardType);
    Coroutine RequestRewardedAd(std::string rewardType);
    Coroutine ApplyRewardCoroutine(std::string rewardType);
    void DestroyBannerAd();

    // A load started by a show call is pending (read by tests and the inspector).
    bool loadPending() const { return hasRequest; }

private:
    void SetLoadingShown(bool shown);
    // The reward when the advert that would have paid for it cannot be had.
    void OnNoAdvert(const std::string& rewardType);

    std::unique_ptr<BannerView> _bannerView;
    std::shared_ptr<RewardedAd> _rewardedAd;
    std::shared_ptr<InterstitialAd> _interstitialAd;
    bool hasRequest = false;
    bool isAdsInitialized = false;
};

} // namespace wc
