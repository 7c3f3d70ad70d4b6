#pragma once
// A full-screen advert the player can close at any time. Loaded through the advert network; shown
// once (a shown advert cannot be shown again: load a new one).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/FullScreenAd.h"

namespace wc {


class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    // `callback` runs on the frame loop with the advert, or with no advert and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    explicit InterstitialAd(HouseAd ad) : FullScreenAd(std::move(ad)) {}
    void Show();
};

} // namespace wc
