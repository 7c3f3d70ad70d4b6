#pragma once
// The balance on the game's screen, under the menu buttons: "R$ 8.000,00". When money comes in (a
// landed wheelie, a delivery, a won bet) the figure counts up to the new balance and the amount flashes
// beside it ("+R$ 120,00"), so the player sees the reward arrive; money spent shows at once.
#include "platform/core/Behaviour.h"

namespace wc {

class Text;

class BalanceReadout : public Behaviour {
    WC_COMPONENT(BalanceReadout)
public:
    Ref<Text> balanceText;
    Ref<Text> gainText;
    float countSeconds = 0.8f;
    float flashSeconds = 2.5f;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // The amount the read-out shows now (mid-count it lies between the old and the new balance).
    long long shown() const { return shown_; }

private:
    void Show(long long amount);

    int balance_ = 0;       // the saved balance last read
    long long from_ = 0;    // where the count started
    long long shown_ = 0;
    float counting_ = -1;   // seconds into the count; below 0 when idle
    float flashing_ = -1;
    float sinceRead_ = 0;
};

// The amount a count from `from` to `to` shows after the fraction t (0..1) of its time, eased out.
long long CountUpValue(long long from, long long to, float t);

} // namespace wc
