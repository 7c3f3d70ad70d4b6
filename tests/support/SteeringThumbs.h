#pragma once
// A person finding the way with a person's limits: on a bike or in a car the thumbs work the arrow
// buttons and the pedals, on foot one thumb pushes the stick. The eyes see where the point aimed at
// lies (the marker, the trailer, the route's next corner on the minimap) and the speed read-out 0.2 s
// late and noisy, as the wheelie player's eyes do; each button is held or left for at least 0.1 s,
// and the thumb on the stick slides no faster than a thumb. Every press is a touch at the widget's
// place on the screen, through the event system.
#include <cstdint>

#include "platform/math/Vec2.h"
#include "support/HumanThumbs.h"

namespace wc {
class GameObject;
class MobileController;
} // namespace wc

namespace wc::test {

class SteeringThumbs {
public:
    SteeringThumbs(double delay, std::uint32_t seed);

    // Before every frame, in arrow mode. `bearing`: degrees the point aimed at lies to the right of
    // where the vehicle heads; `speed`: the read-out in km/h. The thumbs turn toward the point and hold
    // about `kmh`, slowing for a sharp turn; 0 brakes to a stop, and a negative `kmh` backs up on the brake pedal (which drives
    // backwards once stopped) with the bars straight, and is stopped with the throttle.
    void Drive(MobileController& hub, float bearing, float speed, float kmh, double now);
    // Before every frame, on foot: the thumb on the stick pushes toward `bearing` (degrees to the right
    // of where the camera looks) at a walk.
    void Walk(MobileController& hub, float bearing, double now);
    // Every thumb off the screen as soon as the thumbs allow; call before every frame until true.
    bool LetGo(MobileController& hub, double now);

    // Seconds beyond the eyes' delay the player looks ahead when judging a turn: a car's wheel comes
    // round and back more slowly than a bike's bars.
    float aimLead = 0.15f;

    // Degrees of bearing inside which the bars are left straight.
    static constexpr float kAimBand = 5;
    // How far the stick is pushed to walk (sprinting starts past 0.7), and how fast the thumb slides,
    // in stick radii per second.
    static constexpr float kWalkPush = 0.6f;
    static constexpr float kStickSlide = 4;

private:
    void Press(Thumb& thumb, GameObject& button, int finger, bool down, double now);

    LateEyes bearingEyes_;
    LateEyes speedEyes_;
    Thumb left_, right_, throttle_, brake_;
    bool stickDown_ = false;
    Vec2 stickAt_;  // the deflection the thumb holds, -1..1 each way
    double stickSince_ = -1e9;
    bool wantThrottle_ = false;
    bool reversing_ = false;  // the last orders were to back up
};

} // namespace wc::test
