#pragma once
// A person holding a wheelie, with a person's limits. The eyes see the pitch `delay` seconds late, with
// fresh Gaussian noise of 3 degrees in every frame drawn from the test's seed; how fast the pitch moves
// is known only from a line fitted through the eyes' own recent samples. Each thumb holds every press
// and every release for at least 0.1 s. The hands reach the game as a finger or a key does: touches
// begin and end at the widget's place on the screen and go through the event system, keys go through
// the same key state the window feeds.
//
// The plan is a skilled player's: keep the pitch the eyes foresee inside a band around a target.
// Arrow mode: the throttle stays held and the GRAU button gives and takes the lift. Joystick mode: the
// stick stays pulled down and the throttle button gives and takes it. On the keyboard the same plan runs
// on W (throttle) and Left Shift (the GRAU button, or the stick pulled down).
#include <cstdint>
#include <deque>
#include <random>

namespace wc {
class GameObject;
class MobileController;
} // namespace wc

namespace wc::test {

enum class Hands { Touch, Keys };

// Whether the screen still feels `finger`: a window losing the focus lets go of every finger, and a
// thumb that finds itself off its button lifts and presses again.
bool FingerDown(int finger);

// Sees one value a frame, late and noisy, and judges where it stands and how fast it moves from a line
// through what it saw.
class LateEyes {
public:
    LateEyes(double delay, std::uint32_t seed, double frame = 1.0 / 60.0);
    void Look(float truth);
    // Where the fitted line stands at the latest sample, and its slope per second.
    float seen() const { return fitValue_; }
    float rate() const { return fitRate_; }
    bool ready() const { return seen_.size() >= 2; }
    double delay() const { return delay_; }

    static constexpr float kNoiseDegrees = 3;
    // The line is fitted through this much of what the eyes saw.
    static constexpr double kFitSeconds = 0.2;

private:
    double delay_;
    double frame_;
    std::size_t lateFrames_;
    std::deque<float> truth_;
    std::deque<float> seen_;
    std::mt19937 random_;
    std::normal_distribution<float> noise_{0.0f, kNoiseDegrees};
    float fitValue_ = 0;
    float fitRate_ = 0;
};

// A thumb that cannot press or lift again within 0.1 s of its last change.
class Thumb {
public:
    static constexpr double kShortest = 0.1;
    // Asks for the thumb down or up at `now`; returns whether it changed.
    bool Want(bool down, double now);
    bool down() const { return down_; }

private:
    bool down_ = false;
    double since_ = -1e9;
};

// Where the player aims and how far ahead they look.
struct WheelieStyle {
    float target = -30;  // degrees, front up
    float band = 3;      // half-width of the dead band around the target
    float lead = 0.15f;  // seconds beyond the eyes' delay the player looks ahead
    // Up on a high wheelie the throttle no longer brings the front down, so the player balances with
    // the wheelie control in both modes and keeps the throttle held.
    bool balanceOnWheelieControl = false;
};

class HumanThumbs {
public:
    HumanThumbs(double delay, std::uint32_t seed, Hands hands = Hands::Touch);

    // Before every frame: looks at the bike's pitch (signed degrees, a wheelie reads negative) and moves
    // the thumbs. `now` is the game time in seconds.
    void Play(MobileController& hub, float pitch, double now);
    // Every thumb off the screen, every key up, as soon as the thumbs allow; call before every frame
    // until it returns true.
    bool LetGo(MobileController& hub, double now);
    // The same hands with a plan of their own: throttle and wheelie held or not (riding up to speed,
    // a beginner's tap).
    void Hold(MobileController& hub, bool throttle, bool wheelie, double now);

    WheelieStyle style;

private:
    void Touch(GameObject& widget, int finger, bool down, bool stick);

    LateEyes eyes_;
    Hands hands_;
    Thumb throttle_;  // the throttle button, or W
    Thumb wheelie_;   // the GRAU button or the stick pulled down, or Left Shift
    bool wantLift_ = true;
};

} // namespace wc::test
