/*
 * Runs a panel's countdown as one coroutine that OnEnable starts and the panel's own hiding ends.
 * Each pass of its loop is a frame: it adds the frame time, sets the fill through CountdownFill,
 * and once a full second has gone by lowers the count and the text. The text and the bar are both
 * optional, so a panel without either still closes itself on time.
 */
#include "Scripts/ProgressBar.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(ProgressBar)

float CountdownFill(float startFill, float elapsed, int currentTime, int total) {
    const float target = static_cast<float>(currentTime - 1) / static_cast<float>(total);
    // With 15 of 15 seconds left the fill goes from 1 to 14/15, about 0.933. The clamp stops a
    // long frame from draining past that second's share.
    return startFill + clamp01(elapsed) * (target - startFill);
}

void ProgressBar::Reflect(Reflector& r) { r.Field("countdownTime", countdownTime); }

void ProgressBar::OnEnable() {
    // Showing the panel again mid-count starts over from the full count.
    if (countdown) StopCoroutine(countdown);
    countdown = StartCoroutine(StartProgressBar(countdownTime));
}

Image* ProgressBar::FillImage() const {
    for (Image* image : gameObject().GetComponentsInChildren<Image>(true))
        if (image->type == ImageType::Filled) return image;
    return nullptr;
}

Coroutine ProgressBar::StartProgressBar(int timeInSeconds) {
    Text* text = GetComponentInChildren<Text>(true);
    Image* image = FillImage();
    auto show = [&](int seconds) {
        if (text) text->text = std::to_string(seconds) + "s";
    };
    show(timeInSeconds);
    if (image) image->fillAmount = 1;
    int currentTime = timeInSeconds;
    // A count of zero or less must leave here, before CountdownFill divides by it.
    if (currentTime <= 0) {
        gameObject().SetActive(false);
        co_return;
    }
    float startFill = image ? image->fillAmount : 1;
    float elapsedTime = 0;
    for (;;) {
        elapsedTime += Time::deltaTime();
        if (image) image->fillAmount = CountdownFill(startFill, elapsedTime, currentTime, timeInSeconds);
        co_await NextFrame();
        if (elapsedTime < 1) continue;
        // Whatever ran past the full second is dropped, so the whole count takes a little over N seconds.
        --currentTime;
        show(currentTime);
        if (currentTime <= 0) {
            gameObject().SetActive(false);
            co_return;
        }
        // The next second starts from the fill just reached, so the bar doesn't jump.
        startFill = image ? image->fillAmount : 1;
        elapsedTime = 0;
    }
}

} // namespace wc
