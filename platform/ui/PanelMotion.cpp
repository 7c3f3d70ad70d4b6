/*
 * Slides and fades a panel by moving a linear progress value between 0 and 1 and posing the panel
 * from its eased form. Each Update asks Wanted which way to go, steps the progress, then applies
 * the pose.
 */
#include "platform/ui/PanelMotion.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace wc {

WC_REGISTER_COMPONENT(PanelMotion)

float PanelEase(float t) {
    // Cubing the remaining distance makes the start fast: halfway through, u is 0.5 and the result
    // is 0.875.
    const float u = 1 - clamp01(t);
    return 1 - u * u * u;
}

void PanelMotion::Reflect(Reflector& r) {
    r.Field("animator", animator);
    r.Field("parameter", parameter);
    r.Field("alsoRequires", alsoRequires);
    r.Field("trigger", trigger);
    r.Field("shownPosition", shownPosition);
    r.Field("hiddenPosition", hiddenPosition);
    r.Field("duration", duration);
    r.Field("shownAlpha", shownAlpha);
}

void PanelMotion::Awake() {
    if (!animator) animator = GetComponentInParent<Animator>(true);
    Pose();
}

bool PanelMotion::Wanted() {
    Animator* a = animator.get();
    if (!a) return false;
    if (trigger) {
        if (a->GetTrigger(parameter)) {
            // Consuming the trigger makes each firing restart the entrance once. The method still
            // returns true without a firing, so a trigger panel does not ease back out.
            a->ResetTrigger(parameter);
            progress_ = 0;
        }
        return true;
    }
    return a->GetBool(parameter) && (alsoRequires.empty() || a->GetBool(alsoRequires));
}

void PanelMotion::Update() {
    // A duration of 0.3 s and a frame of 0.03 s give a step of 0.1; a duration of zero or less
    // makes the whole move in one frame.
    const float step = duration > 0 ? Time::unscaledDeltaTime() / duration : 1;
    progress_ = clamp01(progress_ + (Wanted() ? step : -step));
    Pose();
}

void PanelMotion::Pose() {
    const float t = PanelEase(progress_);
    if (UIRect* rect = GetComponent<UIRect>()) rect->anchoredPosition = Vec2::Lerp(hiddenPosition, shownPosition, t);
    if (Image* image = GetComponent<Image>()) {
        if (shownAlpha >= 0) image->color.a = shownAlpha * t;
        // Out of sight, a panel must not swallow the touches meant for the controls beneath it.
        image->raycastTarget = progress_ > 0;
    }
}

} // namespace wc
