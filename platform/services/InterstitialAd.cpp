#include "platform/services/InterstitialAd.h"

#include "platform/services/AdPanel.h"

namespace wc {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    AdNetwork::Fetch(adUnitId, [callback = std::move(callback)](AdNetwork::Answer answer) {
        if (answer.ad) callback(std::make_shared<InterstitialAd>(*answer.ad), std::nullopt);
        else callback(nullptr, answer.error);
    });
}

bool InterstitialAd::CanShowAd() const { return !shown_ && !destroyed_ && !AdPanel::anyOpen(); }

void InterstitialAd::Show() {
    if (!CanShowAd()) return;
    shown_ = true;
    // The panel keeps the advert alive until it closes, so listeners added after Show still hear it.
    auto self = shared_from_this();
    AdPanel::Open(ad_, AdPanel::Kind::Interstitial, nullptr, [self] { self->OnAdFullScreenContentClosed.Invoke(); });
}

void InterstitialAd::Destroy() { destroyed_ = true; }

} // namespace wc
