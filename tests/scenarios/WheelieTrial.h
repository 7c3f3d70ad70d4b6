#pragma once
// One attempt at a wheelie by the human model of support/HumanThumbs: ride up to speed on the test
// track, pop the clutch, then hold the front up as long as the thumbs can. Shared by the scenario
// tests (a few seeds) and the table tool under bench/ (twenty).
#include <cstdint>
#include <string>

#include "support/HumanThumbs.h"

namespace wc::test {

enum class Controls { Arrows, Joystick, Keys };
std::string ControlsName(Controls c);

struct WheelieTrialSetup {
    int bike = 0;
    Controls controls = Controls::Arrows;
    double delay = 0.2;
    std::uint32_t seed = 1;
    // The longest stretch counted, and how long the attempt may take beyond it.
    double cap = 30;
    double spare = 4;
    // Where the player aims; 0 keeps the usual -30 degrees.
    float target = 0;
    bool high = false;  // a high wheelie, balanced on the wheelie control
};

// How the longest stretch on the rear wheel ended.
enum class TrialEnd { Cap, FrontDown, OverTheTop, Thrown };
const char* TrialEndName(TrialEnd e);

struct WheelieTrialResult {
    double hold = 0;  // longest stretch on the rear wheel between -10 and -70 degrees, seconds
    TrialEnd end = TrialEnd::FrontDown;
    double highHold = 0;   // longest stretch on the rear wheel steeper than -60 degrees (near the vertical)
    float steepest = 0;    // the most negative pitch seen
    bool riderOn = true;   // still seated at the end
    int paid = 0;          // reais paid into "Money" during the attempt
    int earned = 0;        // the whole reais the wheelies accrued, as a player watching the read-out counts
};

WheelieTrialResult RunWheelieTrial(const WheelieTrialSetup& setup);

// A wheelie lifted by the same thumbs and let go cleanly once the pitch reaches `from` (the throttle
// stays held), or, with `tapSeconds`, the wheelie control let go that long after it was pressed, as a
// beginner taps it. Then five seconds of riding on.
struct LandingSetup {
    int bike = 0;
    Controls controls = Controls::Arrows;
    std::string scene = "TestTrack";
    float from = -30;
    double tapSeconds = 0;
    std::uint32_t seed = 1;
};

struct LandingResult {
    float released = 0;       // the pitch when the wheelie control was let go
    float steepest = 0;       // the highest the front rose after that
    float noseDown = 0;       // the most the front dipped below level after touchdown, degrees
    float rearLift = 0;       // the highest the rear tyre rose off the ground after touchdown, metres
    float forkBeyond = 0;     // how far the fork compressed beyond its travel, metres
    double settled = -1;      // seconds from touchdown until the pitch stays within 3 degrees of level
    bool riderOn = true;      // still seated five seconds after
    bool lifted = false;      // the front ever left the ground
    int paid = 0;
    int earned = 0;
};

LandingResult RunLandingTrial(const LandingSetup& setup);

} // namespace wc::test
