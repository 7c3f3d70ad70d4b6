/*
 * Loads through the shared fetch and presents without an earned callback, as no reward applies.
 */
#include "platform/services/InterstitialAd.h"

namespace wc {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    Fetch<InterstitialAd>(adUnitId, std::move(callback));
}

void InterstitialAd::Show() { Present(AdPanel::Kind::Interstitial, nullptr); }

} // namespace wc
