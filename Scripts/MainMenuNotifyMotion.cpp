/*
 * Plays the banner's slide from a single clock, age_. A firing sets it to 0, later frames add
 * unscaled time, and -1 means idle. Update turns the clock into two clamped ramps, in and out, and
 * hands their difference to Pose, which eases it and moves the rect.
 */
#include "Scripts/MainMenuNotifyMotion.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/ui/UIRect.h"

namespace wc {

WC_REGISTER_COMPONENT(MainMenuNotifyMotion)

void MainMenuNotifyMotion::Reflect(Reflector& r) {
    r.Field("shownPosition", shownPosition);
    r.Field("hiddenPosition", hiddenPosition);
    r.Field("slideSeconds", slideSeconds);
    r.Field("holdSeconds", holdSeconds);
}

void MainMenuNotifyMotion::Awake() {
    animator_ = GetComponentInParent<Animator>(true);
    if (!animator_) animator_ = gameObject().GetComponentInChildren<Animator>(true);
    Pose(0);
}

void MainMenuNotifyMotion::Update() {
    // Resetting the trigger here makes one firing start one slide; a firing in mid-slide restarts
    // it from the hidden position.
    if (Animator* a = animator_.get(); a && a->GetTrigger("Start")) {
        a->ResetTrigger("Start");
        age_ = 0;
    } else if (age_ >= 0) {
        age_ += Time::unscaledDeltaTime();
    }
    if (age_ < 0) return;
    // With the defaults, age 0.125 gives in 0.5 and an eased t of 0.75; out leaves 0 at 2.45 s and
    // reaches 1 at 2.7 s.
    const float in = slideSeconds > 0 ? clamp01(age_ / slideSeconds) : 1;
    const float out = slideSeconds > 0 ? clamp01((age_ - slideSeconds - holdSeconds) / slideSeconds) : 1;
    Pose(in - out);
    if (out >= 1) age_ = -1;
}

void MainMenuNotifyMotion::Pose(float shown) {
    // Eased out of the start and softly into place, as a phone's banner drops.
    const float t = 1 - (1 - shown) * (1 - shown);
    if (UIRect* rect = GetComponent<UIRect>()) rect->anchoredPosition = Vec2::Lerp(hiddenPosition, shownPosition, t);
}

} // namespace wc
