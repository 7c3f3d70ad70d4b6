/*
 * Turns a reward name into an advert and then into its effect. A show call either shows a stored
 * advert or starts a request coroutine, which loads one, stores it and calls the show method again
 * with the same name. The name travels unchanged through the callbacks to ApplyRewardCoroutine,
 * which picks the effect. Interstitial and rewarded calls share the hasRequest flag: while it is
 * set, a show call without a ready advert starts no load. Callbacks from the advert library hold a
 * Ref and check it, since they can fire after the component is gone.
 */
#include "Scripts/MonetizationManager.h"

#include "Scripts/Cellphone.h"
#include "Scripts/GameManager.h"
#include "Scripts/MainMenu.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardedAd.h"
#include "platform/services/ServiceSettings.h"
#include "platform/store/Store.h"

namespace wc {

WC_REGISTER_COMPONENT(MonetizationManager)

namespace {
constexpr float kLoadTimeout = 15;
constexpr float kRewardDelay = 0.2f;
} // namespace

// Defaulted here and not in the header, which only forward-declares BannerView: deleting through
// the unique_ptr needs the complete type.
MonetizationManager::MonetizationManager() = default;
MonetizationManager::~MonetizationManager() = default;

void MonetizationManager::Reflect(Reflector& r) {
    r.Field("LoadingAd", LoadingAd);
    r.Op("ShowInterstitialAd", &MonetizationManager::ShowInterstitialAd);
    r.Op("ShowRewardedAd", &MonetizationManager::ShowRewardedAd);
    r.Op("ApplyReward", &MonetizationManager::ApplyReward);
    r.Op("RequestBannerAd", &MonetizationManager::RequestBannerAd);
    r.Op("RequestInterstitialAd", &MonetizationManager::RequestInterstitialAd);
    r.Op("RequestRewardedAd", &MonetizationManager::RequestRewardedAd);
    r.Op("ApplyRewardCoroutine", &MonetizationManager::ApplyRewardCoroutine);
    r.Op("DestroyBannerAd", &MonetizationManager::DestroyBannerAd);
}

void MonetizationManager::Start() {
    instance = this;
    Ref<MonetizationManager> self = this;
    // The banner is requested from the completion callback, so no banner load is started before
    // the advert library is ready.
    AdNetwork::Initialize([self] {
        MonetizationManager* m = self.get();
        if (!m) return;
        m->isAdsInitialized = true;
        m->StartCoroutine(m->RequestBannerAd());
    });
}

void MonetizationManager::SetLoadingShown(bool shown) {
    if (GameObject* overlay = LoadingAd.get()) overlay->SetActive(shown);
}

Coroutine MonetizationManager::RequestBannerAd() {
    if (_bannerView) DestroyBannerAd();
    // The listener owns a share of the flag, so a banner that loads after this coroutine has ended
    // still writes to live memory.
    auto isBannerCreated = std::make_shared<bool>(false);
    _bannerView = std::make_unique<BannerView>(ServiceSettings::Current().bannerAdUnitId, AdSize::Banner(), AdPosition::Top);
    _bannerView->OnBannerAdLoaded.AddListener([isBannerCreated] { *isBannerCreated = true; });
    _bannerView->LoadAd(AdRequest{});
    // The wait holds a plain pointer: the flag itself lives in this sequence's frame.
    const bool* created = isBannerCreated.get();
    co_await WaitUntil([created] { return *created; });
}

void MonetizationManager::DestroyBannerAd() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

void MonetizationManager::ShowInterstitialAd(std::string rewardType) {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        hasRequest = false;
        SetLoadingShown(false);
        // The reward hangs on the advert closing, so its effect starts once the player is back in
        // the scene. The listener has to be added before Show.
        _interstitialAd->OnAdFullScreenContentClosed.AddListener([self = Ref<MonetizationManager>(this), rewardType] {
            if (MonetizationManager* m = self.get()) m->StartCoroutine(m->ApplyRewardCoroutine(rewardType));
        });
        _interstitialAd->Show();
        return;
    }
    // The flag is set before the coroutine starts, so a second press during the load falls through
    // to OnNoAdvert instead of starting another load.
    if (!hasRequest) {
        hasRequest = true;
        SetLoadingShown(true);
        StartCoroutine(RequestInterstitialAd(rewardType));
        return;
    }
    // A load is already on its way; it shows its advert for the press that started it.
    OnNoAdvert(rewardType);
}

Coroutine MonetizationManager::RequestInterstitialAd(std::string rewardType) {
    SetLoadingShown(true);
    // Shared with the load callback, which may run after the wait below has given up. An advert
    // arriving that late is still stored, and the next show call can use it at once.
    auto isLoaded = std::make_shared<bool>(false);
    Ref<MonetizationManager> self = this;
    InterstitialAd::Load(ServiceSettings::Current().interstitialAdUnitId, AdRequest{},
                         [self, isLoaded](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                             MonetizationManager* m = self.get();
                             if (!m || error || !ad) return;
                             m->_interstitialAd = std::move(ad);
                             *isLoaded = true;
                         });
    float timer = 0;
    // Polls once a frame. The callback leaves the flag false on an error, so a failed load is
    // noticed only when the timer reaches 15 s, the same path as no answer.
    while (!*isLoaded && timer < kLoadTimeout) {
        timer += Time::deltaTime();
        co_await NextFrame();
    }
    SetLoadingShown(false);
    if (!*isLoaded) {
        Log::Warning("Tempo limite atingido: Interstitial Ad não carregou.");
        // The next press asks again instead of finding this spent load still pending.
        hasRequest = false;
        OnNoAdvert(rewardType);
        co_return;
    }
    // The name "load" only fetches and stores the advert. Any other name goes back to the show
    // method, which now finds the advert, clears hasRequest and shows it.
    if (rewardType != "load") ShowInterstitialAd(rewardType);
}

void MonetizationManager::ShowRewardedAd(std::string rewardType) {
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        hasRequest = false;
        SetLoadingShown(false);
        // Here the reward hangs on the library's earned-reward callback, not on the closing as
        // with the interstitial.
        _rewardedAd->Show([self = Ref<MonetizationManager>(this), rewardType](Reward) {
            if (MonetizationManager* m = self.get()) m->StartCoroutine(m->ApplyRewardCoroutine(rewardType));
        });
        return;
    }
    if (!hasRequest) {
        SetLoadingShown(true);
        hasRequest = true;
        StartCoroutine(RequestRewardedAd(rewardType));
        return;
    }
    OnNoAdvert(rewardType);
}

Coroutine MonetizationManager::RequestRewardedAd(std::string rewardType) {
    // The old advert is destroyed before its replacement is requested, so _rewardedAd stays empty
    // until the new one arrives.
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    auto isFinished = std::make_shared<bool>(false);
    Ref<MonetizationManager> self = this;
    RewardedAd::Load(ServiceSettings::Current().rewardedAdUnitId, AdRequest{},
                     [self, isFinished](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                         MonetizationManager* m = self.get();
                         if (!m || error || !ad) return;
                         m->_rewardedAd = std::move(ad);
                         *isFinished = true;
                     });
    float timer = 0;
    while (!*isFinished && timer < kLoadTimeout) {
        timer += Time::deltaTime();
        co_await NextFrame();
    }
    SetLoadingShown(false);
    if (!*isFinished) {
        Log::Warning("Tempo limite atingido: anúncio não carregou em 15 segundos.");
        // Cleared before the fallback, so the next press can start a fresh load.
        hasRequest = false;
        OnNoAdvert(rewardType);
        co_return;
    }
    if (rewardType != "load") ShowRewardedAd(rewardType);
}

// Called both after a timeout and when a press meets a pending load. Any name other than
// "Ragdolled" gets nothing here.
void MonetizationManager::OnNoAdvert(const std::string& rewardType) {
    // A fallen rider waits for his advert; with none to show he would lie there for good.
    if (rewardType == "Ragdolled") StartCoroutine(ApplyRewardCoroutine(rewardType));
}

void MonetizationManager::ApplyReward(std::string rewardType) { StartCoroutine(ApplyRewardCoroutine(rewardType)); }

// Names are matched exactly, and one that is not listed, such as "load", ends without effect. Each
// target is looked up after the delay and skipped when its instance is gone, so a reward can
// outlast the screen that asked for it.
Coroutine MonetizationManager::ApplyRewardCoroutine(std::string rewardType) {
    co_await WaitForSeconds(kRewardDelay);
    if (rewardType == "UnlockBike") {
        if (MainMenu* menu = MainMenu::instance.get()) {
            // With atualMoto at 3 this sets "Bike_3" to 1. The flag is written before the buttons
            // are refreshed.
            Store::Current().SetInt("Bike_" + std::to_string(menu->atualMoto), 1);
            menu->AtualizeButtons();
            menu->Notify("Moto desbloqueada com sucesso.");
        }
    } else if (rewardType == "Ragdolled") {
        // Only a rider still down gets up: standing him up again would drop him where his hips last lay.
        if (ThirdPersonController* rider = ThirdPersonController::instance.get(); rider && rider->isRagdolled())
            rider->DisableRagdoll();
    } else if (rewardType == "BuyDrone") {
        if (GameManager* manager = GameManager::instance.get()) manager->BuyedDrone();
    } else if (rewardType == "ApplyModifications") {
        if (MainMenu* menu = MainMenu::instance.get()) menu->ApplyModify();
    } else if (rewardType == "PlayGame3") {
        if (MainMenu* menu = MainMenu::instance.get()) menu->PlayButton();
    } else if (rewardType == "RestartScene") {
        if (Cellphone* phone = Cellphone::instance.get()) phone->ReloadScene();
    }
}

} // namespace wc
