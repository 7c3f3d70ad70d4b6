#pragma once
// A banner advert: a strip at the top or bottom of the screen, drawn over the game once its advert
// has loaded. Destroy takes the strip away; dropping the view leaves it to its scene.
#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/ui/UiEvent.h"

namespace wc {

enum class AdPosition : int { Top, Bottom };

// Canvas units on the 720-high reference: the standard banner, narrow enough to sit between the
// game's top-left and top-right controls.
struct AdSize {
    float width = 360;
    float height = 56;
    static AdSize Banner() { return {}; }
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Destroy();
    UiEvent<> OnBannerAdLoaded;
    UiEvent<AdError> OnBannerAdLoadFailed;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace wc
