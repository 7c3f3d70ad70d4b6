#pragma once
// A banner advert: a strip at the top or bottom of the screen, drawn over the game once its advert
// has loaded. Destroy takes the strip away; dropping the view leaves it to its scene.
#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/ui/UiEvent.h"

namespace wc {

enum class AdPosition : int { Top, Bottom };

// Canvas units on the 720-high reference: the standard banner's 320 x 50 at phone density.
struct AdSize {
    float width = 480;
    float height = 64;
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
