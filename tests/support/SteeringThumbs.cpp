#include "support/SteeringThumbs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UIRect.h"

namespace wc::test {
namespace {

// Finger ids, apart from the wheelie player's thumbs and from taps.
constexpr int kLeftFinger = 43;
constexpr int kRightFinger = 44;
constexpr int kThrottleFinger = 45;
constexpr int kBrakeFinger = 46;
constexpr int kStickFinger = 47;
// km/h either side of the wanted speed before the throttle thumb changes its mind; above the wanted
// speed by this much the brake comes in.
constexpr float kSpeedBand = 1.5f;
constexpr float kBrakeAbove = 8;
// Turns sharper than this (degrees the point aimed at lies off the nose) are taken at no more than this.
constexpr float kSharpTurn = 30;
constexpr float kTurnKmh = 12;
// Slower than this the read-out counts as stopped.
constexpr float kStoppedKmh = 2;
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

Vec2 StickPixel(const Joystick& stick, Vec2 deflection) {
    const ScreenRect r = stick.gameObject().GetComponent<UIRect>()->screenRect();
    const float radius = std::min(r.width(), r.height()) * 0.5f * std::max(0.01f, stick.handleRange);
    return r.center() + deflection * radius;
}

} // namespace

SteeringThumbs::SteeringThumbs(double delay, std::uint32_t seed) : bearingEyes_(delay, seed), speedEyes_(delay, seed + 1) {}

void SteeringThumbs::Press(Thumb& thumb, GameObject& button, int finger, bool down, double now) {
    // A thumb the screen has let go of lifts, and presses again once a thumb can.
    if (thumb.down() && !FingerDown(finger)) {
        thumb.Want(false, now);
        return;
    }
    if (!thumb.Want(down, now)) return;
    const Vec2 at = button.GetComponent<UIRect>()->screenRect().center();
    Input::InjectTouch(finger, down ? TouchPhase::Began : TouchPhase::Ended, at);
}

void SteeringThumbs::Drive(MobileController& hub, float bearing, float speed, float kmh, double now) {
    bearingEyes_.Look(bearing);
    speedEyes_.Look(speed);
    const float seenSpeed = speedEyes_.seen();
    const float aim = kmh < 0 ? 0.0f
                              : bearingEyes_.seen() + bearingEyes_.rate() * static_cast<float>(bearingEyes_.delay() + aimLead);
    Press(right_, hub.right->gameObject(), kRightFinger, aim > kAimBand, now);
    Press(left_, hub.left->gameObject(), kLeftFinger, aim < -kAimBand, now);

    // Stopping out of a reverse takes the throttle, since the brake pedal is what drives backwards.
    // A sharp turn ahead is taken slowly, braking into it.
    float brakeAbove = kBrakeAbove;
    if (std::fabs(aim) > kSharpTurn && kmh > kTurnKmh) {
        kmh = kTurnKmh;
        brakeAbove = kSpeedBand;
    }
    bool brake = false;
    if (kmh < 0) reversing_ = true;
    if (kmh > 0) reversing_ = false;
    if (kmh == 0 && reversing_) {
        wantThrottle_ = seenSpeed > kStoppedKmh;
    } else if (kmh > 0) {
        if (seenSpeed < kmh - kSpeedBand) wantThrottle_ = true;
        if (seenSpeed > kmh + kSpeedBand) wantThrottle_ = false;
        brake = seenSpeed > kmh + brakeAbove;
    } else if (kmh == 0) {
        wantThrottle_ = false;
        brake = seenSpeed > kStoppedKmh;
    } else {
        wantThrottle_ = false;
        brake = seenSpeed < -kmh;
    }
    Press(throttle_, hub.forward->gameObject(), kThrottleFinger, wantThrottle_, now);
    Press(brake_, hub.backward->gameObject(), kBrakeFinger, brake, now);
}

void SteeringThumbs::Walk(MobileController& hub, float bearing, double now) {
    bearingEyes_.Look(bearing);
    const float b = bearingEyes_.seen() * kDegrees;
    const Vec2 wanted{std::sin(b) * kWalkPush, std::cos(b) * kWalkPush};
    const Joystick& stick = *hub.analog;
    if (stickDown_ && !FingerDown(kStickFinger)) stickDown_ = false;
    if (!stickDown_) {
        stickDown_ = true;
        stickAt_ = wanted;
        stickSince_ = now;
        Input::InjectTouch(kStickFinger, TouchPhase::Began, StickPixel(stick, stickAt_));
        return;
    }
    const Vec2 gap = wanted - stickAt_;
    const float reach = kStickSlide * static_cast<float>(now - stickSince_);
    stickSince_ = now;
    stickAt_ = gap.magnitude() <= reach ? wanted : stickAt_ + gap * (reach / gap.magnitude());
    Input::InjectTouch(kStickFinger, TouchPhase::Moved, StickPixel(stick, stickAt_));
}

bool SteeringThumbs::LetGo(MobileController& hub, double now) {
    wantThrottle_ = false;
    Press(right_, hub.right->gameObject(), kRightFinger, false, now);
    Press(left_, hub.left->gameObject(), kLeftFinger, false, now);
    Press(throttle_, hub.forward->gameObject(), kThrottleFinger, false, now);
    Press(brake_, hub.backward->gameObject(), kBrakeFinger, false, now);
    if (stickDown_ && FingerDown(kStickFinger))
        Input::InjectTouch(kStickFinger, TouchPhase::Ended, StickPixel(*hub.analog, stickAt_));
    stickDown_ = false;
    return !right_.down() && !left_.down() && !throttle_.down() && !brake_.down();
}

} // namespace wc::test
