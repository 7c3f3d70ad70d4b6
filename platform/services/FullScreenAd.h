#pragma once
// What the interstitial and the rewarded advert share: a loaded advert is shown once, never while
// another full-screen advert is on the screen, and tells its listeners when the player closes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdPanel.h"
#include "platform/ui/UiEvent.h"

namespace wc {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    explicit FullScreenAd(HouseAd ad) : ad_(std::move(ad)) {}
    // Loaded, not yet shown, and no other full-screen advert on the screen.
    bool CanShowAd() const;
    void Destroy();
    UiEvent<> OnAdFullScreenContentClosed;

protected:
    // Asks the network for an advert and hands `callback` a new `Ad`, or no advert and the error.
    template <class Ad>
    static void Fetch(const std::string& adUnitId, std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> callback) {
        AdNetwork::Fetch(adUnitId, [callback = std::move(callback)](AdNetwork::Answer answer) {
            if (answer.ad) callback(std::make_shared<Ad>(*answer.ad), std::nullopt);
            else callback(nullptr, answer.error);
        });
    }
    // Opens the advert's panel if it may be shown; `onEarned` runs when a rewarded advert has been
    // watched long enough.
    void Present(AdPanel::Kind kind, std::function<void()> onEarned);

private:
    HouseAd ad_;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace wc
