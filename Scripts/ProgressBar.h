#pragma once
// A countdown on a panel: every time the panel is shown it counts `countdownTime` whole seconds down
// ("15s", "14s", …), drains its fill bar smoothly from full to empty, and hides the panel at zero. It
// drives nothing else; offers and notices put it on their panels so they close by themselves.
#include "platform/core/Behaviour.h"

namespace wc {

class Image;
class Text;

// The bar's fill `elapsed` seconds into a counted second that began at `startFill` with `currentTime`
// seconds left of `total`: it reaches (currentTime − 1) / total as the second completes.
float CountdownFill(float startFill, float elapsed, int currentTime, int total);

class ProgressBar : public Behaviour {
    WC_COMPONENT(ProgressBar)
public:
    int countdownTime = 15;

    void Reflect(Reflector& r) override;
    void OnEnable() override;

private:
    Coroutine StartProgressBar(int timeInSeconds);
    // The first filled image on the panel or under it, in child order (a plain background is skipped).
    Image* FillImage() const;

    CoroutineHandle countdown;
};

} // namespace wc
