#include "Scripts/BalanceReadout.h"

#include <cmath>

#include "Scripts/MoneyText.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(BalanceReadout)

namespace {
constexpr float kReadEverySeconds = 0.1f;
} // namespace

long long CountUpValue(long long from, long long to, float t) {
    const float u = 1 - clamp01(t);
    const double eased = 1 - static_cast<double>(u) * u;
    return from + std::llround(static_cast<double>(to - from) * eased);
}

void BalanceReadout::Reflect(Reflector& r) {
    r.Field("balanceText", balanceText);
    r.Field("gainText", gainText);
    r.Field("countSeconds", countSeconds);
    r.Field("flashSeconds", flashSeconds);
}

void BalanceReadout::Start() {
    balance_ = Store::Current().GetInt("Money", 0);
    Show(balance_);
    if (Text* gain = gainText.get()) gain->text = "";
}

void BalanceReadout::Show(long long amount) {
    shown_ = amount;
    if (Text* t = balanceText.get()) t->text = "R$ " + MoneyText(amount);
}

void BalanceReadout::Update() {
    // Real time: the count finishes even while the drone view has frozen the game.
    const float dt = Time::unscaledDeltaTime();
    // A glance at the saved balance ten times a second is quicker than any payout can be seen.
    sinceRead_ += dt;
    const int now = sinceRead_ >= kReadEverySeconds ? Store::Current().GetInt("Money", 0) : balance_;
    if (sinceRead_ >= kReadEverySeconds) sinceRead_ = 0;
    if (now != balance_) {
        if (now > balance_) {
            if (Text* gain = gainText.get()) gain->text = "+R$ " + MoneyText(static_cast<long long>(now) - balance_);
            from_ = shown_;
            counting_ = 0;
            flashing_ = 0;
        } else {
            counting_ = -1;
            Show(now);
        }
        balance_ = now;
    }
    if (counting_ >= 0) {
        counting_ += dt;
        const float t = countSeconds > 0 ? counting_ / countSeconds : 1;
        Show(CountUpValue(from_, balance_, t));
        if (t >= 1) counting_ = -1;
    }
    if (flashing_ >= 0) {
        flashing_ += dt;
        if (Text* gain = gainText.get()) {
            // Full for most of the flash, then fading out over its last third.
            const float left = flashSeconds > 0 ? 1 - flashing_ / flashSeconds : 0;
            gain->tint.a = clamp01(left * 3);
            if (left <= 0) gain->text = "";
        }
        if (flashing_ >= flashSeconds) flashing_ = -1;
    }
}

} // namespace wc
