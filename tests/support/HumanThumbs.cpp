/*
 * Plays a wheelie through the game's own input. Each Play call feeds the pitch to the eyes,
 * carries it forward to when a thumb moved now would tell, and turns that into one wish for lift.
 * Hold passes the wishes through the two thumbs' timing and injects a touch or key just when a
 * thumb changes. Play must run once per frame, because the eyes count their delay in frames while
 * the thumbs go by `now`.
 */
#include "support/HumanThumbs.h"

#include <algorithm>
#include <cmath>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIRect.h"

namespace wc::test {
namespace {

// Finger ids of the two thumbs; far from the mouse's finger 0 and from scripted touches.
constexpr int kThrottleFinger = 41;
constexpr int kWheelieFinger = 42;
// Where a thumb pulling the stick down rests: most of the way to the rim, straight down.
constexpr float kStickPull = 0.9f;

} // namespace

bool FingerDown(int finger) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

LateEyes::LateEyes(double delay, std::uint32_t seed, double frame)
    : delay_(delay), frame_(frame), lateFrames_(static_cast<std::size_t>(std::lround(delay / frame))), random_(seed) {}

void LateEyes::Look(float truth) {
    // With a delay of 0.2 s at 60 frames a second lateFrames_ is 12, so 13 truths are kept and the
    // front is the one from 12 frames ago. Until the queue fills, the eyes go on seeing the first
    // value.
    truth_.push_back(truth);
    while (truth_.size() > lateFrames_ + 1) truth_.pop_front();
    seen_.push_back(truth_.front() + noise_(random_));
    const auto window = static_cast<std::size_t>(std::lround(kFitSeconds / frame_));
    while (seen_.size() > window) seen_.pop_front();

    // Least squares through (i, seen_[i]); the value is read at the newest sample.
    const double n = static_cast<double>(seen_.size());
    // A single sample would make the slope's divisor, n * sxx - sx * sx, zero.
    if (seen_.size() < 2) {
        fitValue_ = seen_.back();
        fitRate_ = 0;
        return;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += seen_[i];
        sxx += x * x;
        sxy += x * seen_[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    fitValue_ = static_cast<float>(intercept + slope * (n - 1));
    fitRate_ = static_cast<float>(slope / frame_);
}

bool Thumb::Want(bool down, double now) {
    // The small slack lets a change through when summed frame times land a hair under 0.1 s.
    if (down == down_ || now - since_ < kShortest - 1e-9) return false;
    down_ = down;
    since_ = now;
    return true;
}

HumanThumbs::HumanThumbs(double delay, std::uint32_t seed, Hands hands) : eyes_(delay, seed), hands_(hands) {}

void HumanThumbs::Play(MobileController& hub, float pitch, double now) {
    eyes_.Look(pitch);
    // Where the pitch will be once a thumb moved now has had its effect, as far as the eyes can tell.
    const float foreseen = eyes_.seen() + eyes_.rate() * static_cast<float>(eyes_.delay() + style.lead);
    // With the default style, -20 degrees seen at -40 per second and a 0.2 s delay foresees -20 -
    // 40 * 0.35 = -34, below -33, so the lift ends early. From -33 to -27 the last wish stands.
    if (foreseen > style.target + style.band) wantLift_ = true;
    if (foreseen < style.target - style.band) wantLift_ = false;
    if (hub.IsOnArrows || style.balanceOnWheelieControl) Hold(hub, true, wantLift_, now);
    else Hold(hub, wantLift_, true, now);
}

bool HumanThumbs::LetGo(MobileController& hub, double now) {
    Hold(hub, false, false, now);
    return !throttle_.down() && !wheelie_.down();
}

void HumanThumbs::Hold(MobileController& hub, bool throttle, bool wheelie, double now) {
    const bool touch = hands_ == Hands::Touch;
    // A finger the screen dropped gets no Ended touch: the thumb is just marked up, and can press
    // again 0.1 s later at the earliest.
    if (touch && throttle_.down() && !FingerDown(kThrottleFinger)) {
        throttle_.Want(false, now);
    } else if (throttle_.Want(throttle, now)) {
        if (hands_ == Hands::Keys) Input::InjectKey(KeyCode::W, throttle);
        else Touch(hub.forward->gameObject(), kThrottleFinger, throttle, false);
    }
    if (touch && wheelie_.down() && !FingerDown(kWheelieFinger)) {
        wheelie_.Want(false, now);
    } else if (wheelie_.Want(wheelie, now)) {
        if (hands_ == Hands::Keys) Input::InjectKey(KeyCode::LeftShift, wheelie);
        else if (hub.IsOnArrows) Touch(hub.wheelie->gameObject(), kWheelieFinger, wheelie, false);
        else Touch(hub.analog->gameObject(), kWheelieFinger, wheelie, true);
    }
}

void HumanThumbs::Touch(GameObject& widget, int finger, bool down, bool stick) {
    const ScreenRect rect = widget.GetComponent<UIRect>()->screenRect();
    Vec2 at = rect.center();
    if (stick) at.y -= kStickPull * std::min(rect.width(), rect.height()) * 0.5f;
    Input::InjectTouch(finger, down ? TouchPhase::Began : TouchPhase::Ended, at);
}

} // namespace wc::test
