#pragma once
// Asking the scene's advert layer for an interstitial by its reward type ("load", "RestartScene",
// "BuyDrone"). The layer is reached by name, so a scene without one (the test track) still runs: the
// request is then dropped, and whatever the advert's reward would have done does not happen.
#include <string_view>

namespace wc {

class Scene;

// false when the scene has no advert layer.
bool RequestInterstitialAd(Scene& scene, std::string_view rewardType);

} // namespace wc
