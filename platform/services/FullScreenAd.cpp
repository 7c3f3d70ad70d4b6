#include "platform/services/FullScreenAd.h"

namespace wc {

bool FullScreenAd::CanShowAd() const { return !shown_ && !destroyed_ && !AdPanel::anyOpen(); }

void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::Present(AdPanel::Kind kind, std::function<void()> onEarned) {
    if (!CanShowAd()) return;
    shown_ = true;
    // The panel keeps the advert alive until it closes, so listeners added after Show still hear it.
    auto self = shared_from_this();
    AdPanel::Open(ad_, kind, std::move(onEarned), [self] { self->OnAdFullScreenContentClosed.Invoke(); });
}

} // namespace wc
