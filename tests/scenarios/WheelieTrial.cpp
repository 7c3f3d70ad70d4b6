/*
 * Plays a simulated rider's thumbs against a real bike scene and measures what comes of it. Both
 * trials mount, ride up to speed and note the money, then alternate between thumbs that react to
 * the pitch and frames that advance the ride. The wheelie trial times the longest stretch on the
 * rear wheel and records how it ended; the landing trial lets go at a chosen pitch or time and
 * measures the touchdown. Pitch is negative with the front up, so a steeper wheelie is a smaller
 * number.
 */
#include "scenarios/WheelieTrial.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/SphereCollider.h"
#include "scenarios/BikeHarness.h"

namespace wc::test {
namespace {

constexpr float kUpToSpeed = 25;
// The counted band is open at both ends: -30 counts, while -5 is too low and -75 too steep.
constexpr float kStretchLow = -10;
constexpr float kStretchHigh = -70;
// This stretch has no steep limit, so -80 adds to the high hold though it ends the ordinary one.
constexpr float kNearVertical = -60;
// The front suspension's travel.
constexpr float kForkTravel = 0.01f;
constexpr float kLevelWithin = 3;
constexpr double kRideOn = 5;

// Wheel centre less radius. The result is a world height, so it means something only against a
// reading taken on the same level ground.
float RearTyreHeight(const BikeRide& ride) {
    const auto& rear = ride.moto->motoGeometry.rPhysicsWheel;
    return rear->transform().position().y - rear->GetComponent<SphereCollider>()->radius();
}
// How far the front axle has risen into the chassis from where its joint holds it unloaded.
float ForkCompression(const BikeRide& ride) {
    GameObject& wheel = *ride.moto->motoGeometry.fPhysicsWheel;
    const float anchor = wheel.GetComponent<ConfigurableJoint>()->connectedAnchor().y;
    // Worked out in the chassis's own space, so the bike's pitch does not enter into it. With the
    // anchor at -0.30 and the axle at -0.28 the result is 0.02, which is 0.01 beyond the travel.
    return ride.moto->transform().InverseTransformPoint(wheel.transform().position()).y - anchor;
}

} // namespace

std::string ControlsName(Controls c) {
    switch (c) {
    case Controls::Arrows: return "Arrows";
    case Controls::Joystick: return "Joystick";
    case Controls::Keys: return "Keys";
    }
    return "?";
}

const char* TrialEndName(TrialEnd e) {
    switch (e) {
    case TrialEnd::Cap: return "cap";
    case TrialEnd::FrontDown: return "down";
    case TrialEnd::OverTheTop: return "over";
    case TrialEnd::Thrown: return "thrown";
    }
    return "?";
}

WheelieTrialResult RunWheelieTrial(const WheelieTrialSetup& setup) {
    BikeRide ride(setup.bike, setup.controls == Controls::Arrows);
    ride.MountAndStart();
    HumanThumbs thumbs(setup.delay, setup.seed, setup.controls == Controls::Keys ? Hands::Keys : Hands::Touch);
    if (setup.target != 0) thumbs.style.target = setup.target;
    thumbs.style.balanceOnWheelieControl = setup.high;
    MobileController& hub = *ride.hub;
    ride.Until([&] { return ride.Speed() >= kUpToSpeed; }, 20, [&] { thumbs.Hold(hub, true, false, ride.now()); });

    const int moneyBefore = ride.store().GetInt("Money", 0);
    WheelieTrialResult r;
    double run = 0, highRun = 0;
    float rewardSeen = 0;
    const double started = ride.now();
    auto watchPayout = [&] {
        const float reward = ride.moto->RewardGrau();
        // A reward falling back to 0 marks a payout, worth the last amount seen, rounded down.
        // Each wheelie is rounded by itself: 3.6 and then 2.6 make 5, not 6.
        if (reward == 0 && rewardSeen > 0) r.earned += static_cast<int>(std::floor(rewardSeen));
        rewardSeen = reward;
    };
    while (ride.now() - started < setup.cap + setup.spare && r.hold < setup.cap) {
        // The thumbs act on the pitch left by the previous frame, and the frame after them carries
        // out what they pressed.
        thumbs.Play(hub, ride.Pitch(), ride.now());
        ride.Frames(1);
        watchPayout();
        const float pitch = ride.Pitch();
        r.steepest = std::min(r.steepest, pitch);
        const bool thrown = !ride.rider->inMoto;
        const bool up = ride.moto->isOnWheelie && pitch < kStretchLow && pitch > kStretchHigh && !thrown;
        highRun = ride.moto->isOnWheelie && pitch < kNearVertical && !thrown ? highRun + kFrame : 0;
        r.highHold = std::max(r.highHold, highRun);
        if (up) {
            run += kFrame;
            if (run > r.hold) {
                r.hold = std::min(run, setup.cap);
                // Provisional: it stands if the attempt finishes with the front still up, and is
                // replaced when this stretch breaks off.
                r.end = TrialEnd::Cap;
            }
        } else if (run > 0) {
            // Only a stretch that set the record may say how it ended. If 4 seconds end at -72 the
            // result is OverTheTop, and a later 2-second stretch ending at -5 leaves that as it
            // is.
            if (run >= r.hold) r.end = thrown ? TrialEnd::Thrown : pitch <= kStretchHigh ? TrialEnd::OverTheTop : TrialEnd::FrontDown;
            run = 0;
        }
        if (thrown) {
            // With no stretch counted the branch above did not run, and the result would keep its
            // default of FrontDown.
            if (r.hold == 0) r.end = TrialEnd::Thrown;
            break;
        }
    }
    // Let go and ride on until the front is down and the wheelie is paid.
    bool released = false;
    ride.Until([&] { return released && !ride.moto->isOnWheelie && ride.moto->RewardGrau() == 0; }, 4, [&] {
        released = thumbs.LetGo(hub, ride.now());
        watchPayout();
    });
    // The watch goes on for another second before the money is read, so a late payout is still
    // counted.
    ride.Seconds(1, [&] { watchPayout(); });
    r.riderOn = ride.rider->inMoto;
    r.paid = ride.store().GetInt("Money", 0) - moneyBefore;
    return r;
}

LandingResult RunLandingTrial(const LandingSetup& setup) {
    BikeRide ride(setup.bike, setup.controls == Controls::Arrows, setup.scene);
    ride.MountAndStart();
    HumanThumbs thumbs(0.2, setup.seed, setup.controls == Controls::Keys ? Hands::Keys : Hands::Touch);
    // The steeper of the two is taken. Letting go at -15 still aims at the usual -30, so the pitch
    // passes through -15; letting go at -45 moves the aim to -45.
    thumbs.style.target = std::min(setup.from, thumbs.style.target);
    MobileController& hub = *ride.hub;
    ride.Until([&] { return ride.Speed() >= kUpToSpeed; }, 20, [&] { thumbs.Hold(hub, true, false, ride.now()); });
    // Taken at speed before the lift, as the zero for how far the rear tyre hops.
    const float rearRest = RearTyreHeight(ride);

    LandingResult r;
    const int moneyBefore = ride.store().GetInt("Money", 0);
    float rewardSeen = 0;
    auto watchPayout = [&] {
        const float reward = ride.moto->RewardGrau();
        if (reward == 0 && rewardSeen > 0) r.earned += static_cast<int>(std::floor(rewardSeen));
        rewardSeen = reward;
    };
    // Up: the thumbs lift it; let go at the pitch asked for (or after the tap).
    const double pressed = ride.now();
    ride.Until([&] {
        return setup.tapSeconds > 0 ? ride.now() - pressed >= setup.tapSeconds : ride.Pitch() <= setup.from;
    }, 6, [&] {
        if (setup.tapSeconds > 0) thumbs.Hold(hub, true, true, ride.now());
        else thumbs.Play(hub, ride.Pitch(), ride.now());
        watchPayout();
    });
    r.released = ride.Pitch();
    r.lifted = ride.moto->isOnWheelie || r.released < -5;
    double touchdown = -1;
    std::vector<std::pair<double, float>> pitches;  // after touchdown
    const double letGo = ride.now();
    ride.Seconds(kRideOn + 1.5, [&] {
        // The wheelie control up, the throttle kept on, as a rider riding on does.
        thumbs.Hold(hub, true, false, ride.now());
        watchPayout();
        const float pitch = ride.Pitch();
        r.steepest = std::min(r.steepest, pitch);
        // The first 0.05 seconds after letting go are skipped, so a wheelie flag not yet set at
        // release is not taken for a touchdown.
        if (touchdown < 0 && !ride.moto->isOnWheelie && ride.now() - letGo > 0.05) touchdown = ride.now();
        if (touchdown < 0) return;
        r.noseDown = std::max(r.noseDown, pitch);
        r.rearLift = std::max(r.rearLift, RearTyreHeight(ride) - rearRest);
        // The maximum starts at 0, so a fork that stays within its travel reports 0 and not a
        // negative amount.
        r.forkBeyond = std::max(r.forkBeyond, ForkCompression(ride) - kForkTravel);
        pitches.emplace_back(ride.now() - touchdown, pitch);
    });
    // Settled: from then on within a few degrees of the pitch it rides at once it has ridden on.
    if (!pitches.empty()) {
        // The last pitch serves as level, and the latest sample more than 3 degrees from it sets
        // the time. Riding at -1, a pitch of 2.5 at 0.1 s is outside and 1.5 at 0.4 s is inside,
        // giving 0.1. Without a touchdown the result stays -1.
        const float riding = pitches.back().second;
        r.settled = 0;
        for (const auto& [t, pitch] : pitches)
            if (std::fabs(pitch - riding) > kLevelWithin) r.settled = t;
    }
    r.riderOn = ride.rider->inMoto;
    r.paid = ride.store().GetInt("Money", 0) - moneyBefore;
    return r;
}

} // namespace wc::test
