// Wheelies as a person rides them, on every bike, in both control modes and on the keyboard: the clutch
// pop, a wheelie held by thumbs that see the pitch a fifth of a second late and noisy, the read-out in
// every step, and the payout; then more seeds, a later player, and the beginner who just taps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "scenarios/BikeHarness.h"
#include "scenarios/WheelieTrial.h"
#include "support/HumanThumbs.h"

namespace wc {
namespace {

using test::Controls;

struct WheelieCase {
    int bike;
    Controls controls;
};

std::string CaseName(const ::testing::TestParamInfo<WheelieCase>& info) {
    return BikeTemplateNames()[static_cast<std::size_t>(info.param.bike)] + "_" + test::ControlsName(info.param.controls);
}

std::vector<WheelieCase> AllCases() {
    std::vector<WheelieCase> cases;
    for (int i = 0; i < static_cast<int>(BikeTemplateNames().size()); ++i)
        for (Controls c : {Controls::Arrows, Controls::Joystick, Controls::Keys}) cases.push_back({i, c});
    return cases;
}

// The read-out as a player reads it: |pitch| + 10 degrees, in a colour from yellow to red.
std::string ExpectedReadout(float pitch, float reward) {
    const float tilt = std::fabs(pitch);
    const float t = std::clamp((tilt - 10) / 70, 0.0f, 1.0f);
    char text[96];
    std::snprintf(text, sizeof text, "<color=#FF%02X%02X>%d º</color>\n<color=#04b810>+%d R$</color>",
                  static_cast<int>(std::nearbyint(235 * (1 - t))), static_cast<int>(std::nearbyint(4 * (1 - t))),
                  static_cast<int>(std::nearbyint(tilt + 10)), static_cast<int>(std::floor(reward)));
    return text;
}

class BikeWheelieTest : public ::testing::TestWithParam<WheelieCase> {};

TEST_P(BikeWheelieTest, ClutchPopThenAWheelieHeldAFifthOfASecondLateForTenSecondsThenPaid) {
    const WheelieCase c = GetParam();
    test::BikeRide ride(c.bike, c.controls == Controls::Arrows);
    ride.MountAndStart();
    test::HumanThumbs thumbs(0.2, 7, c.controls == Controls::Keys ? test::Hands::Keys : test::Hands::Touch);
    MobileController& hub = *ride.hub;
    ASSERT_GT(ride.Until([&] { return ride.Speed() >= 25; }, 20, [&] { thumbs.Hold(hub, true, false, ride.now()); }), 0);
    ASSERT_LE(ride.Speed(), 40);
    const int moneyBefore = ride.store().GetInt("Money", 0);

    // The clutch pop: the clutch counts as held and the rider pulls for about 0.43 s, then the front lifts.
    double pulling = 0, clutchHeld = 0;
    const double lifted = ride.Until([&] { return ride.moto->isOnWheelie; }, 2, [&] {
        thumbs.Play(hub, ride.Pitch(), ride.now());
        if (ride.moto->puxando) pulling += test::kFrame;
        if (ride.hub->Cluth->isPressed) clutchHeld += test::kFrame;
    });
    EXPECT_GT(lifted, 0) << "the front never left the ground";
    EXPECT_NEAR(pulling, 0.43, 0.05);
    EXPECT_NEAR(clutchHeld, 0.43, 0.05);

    // Held: the longest stretch on the rear wheel with the pitch between -10 and -70 degrees.
    // Every landing pays the whole reais of the wheelie that just ended.
    double run = 0, best = 0, rewardSeen = 0;
    int expectedPaid = 0;
    auto watchPayout = [&] {
        const float reward = ride.moto->RewardGrau();
        if (reward == 0 && rewardSeen > 0) expectedPaid += static_cast<int>(std::floor(rewardSeen));
        rewardSeen = reward;
    };
    int readoutMismatches = 0;
    std::string firstMismatch;
    for (int i = 0; i < static_cast<int>(12 / test::kFrame) && best < 10.5; ++i) {
        thumbs.Play(hub, ride.Pitch(), ride.now());
        ride.Frames(1);
        const float pitch = ride.Pitch();
        watchPayout();
        // Each riding step that finds the bike on its rear wheel publishes the pitch it measured and
        // writes the read-out from it.
        const float published = ride.moto->wheelieInclination;
        if (published != 0) {
            const std::string expected = ExpectedReadout(published, ride.moto->RewardGrau());
            if ((ride.hub->angleWheelie->text != expected || std::fabs(published - pitch) > 4) && readoutMismatches++ == 0)
                firstMismatch = ride.hub->angleWheelie->text + " vs " + expected + " at pitch " + std::to_string(pitch);
        }
        run = ride.moto->isOnWheelie && pitch < -10 && pitch > -70 ? run + test::kFrame : 0;
        best = std::max(best, run);
    }
    EXPECT_GE(best, 10.0) << "held for " << best << " s";
    EXPECT_EQ(readoutMismatches, 0) << firstMismatch;

    // Letting go brings the front down, keeps the rider on and pays the whole reais of the wheelie.
    bool released = false;
    ASSERT_GT(ride.Until([&] { return released && !ride.moto->isOnWheelie && ride.moto->RewardGrau() == 0; }, 4, [&] {
        released = thumbs.LetGo(hub, ride.now());
        watchPayout();
    }), 0);
    watchPayout();
    EXPECT_GT(expectedPaid, 10) << "ten seconds on the rear wheel earn more than that";
    EXPECT_EQ(ride.store().GetInt("Money", 0) - moneyBefore, expectedPaid);
    EXPECT_EQ(ride.hub->angleWheelie->text, "");
    ride.Seconds(2);
    EXPECT_TRUE(ride.rider->inMoto) << "thrown after letting go";
}

// More people on the same bike: fresh noise for each seed. A fifth of a second late, the median holds
// ten seconds and nobody drops below five; a quarter of a second late, the median still holds five.
TEST_P(BikeWheelieTest, OtherSeedsAndALaterPlayerStillHoldIt) {
    const WheelieCase c = GetParam();
    for (const auto& [delay, median, floor] : {std::tuple{0.2, 10.0, 5.0}, std::tuple{0.25, 5.0, 0.0}}) {
        if (delay > 0.2 && c.controls == Controls::Keys) continue;  // the keys play the joystick's plan
        std::vector<double> holds;
        for (std::uint32_t seed : {11u, 12u, 13u}) {
            test::WheelieTrialSetup setup;
            setup.bike = c.bike;
            setup.controls = c.controls;
            setup.delay = delay;
            setup.seed = seed;
            setup.cap = median + 0.5;
            setup.spare = 2;
            const test::WheelieTrialResult r = test::RunWheelieTrial(setup);
            holds.push_back(r.hold);
            EXPECT_GE(r.hold, floor) << "seed " << seed << " at " << delay << " s ended " << test::TrialEndName(r.end);
            EXPECT_TRUE(r.riderOn) << "seed " << seed << " at " << delay << " s: thrown";
            EXPECT_EQ(r.paid, r.earned) << "seed " << seed << " at " << delay << " s";
        }
        std::sort(holds.begin(), holds.end());
        EXPECT_GE(holds[1], median) << "median hold at " << delay << " s";
    }
}

// Near the vertical the stunt bike balances on its rear wheel for as long as the thumbs keep it there:
// with the throttle open the wheelie control gives and takes the last few degrees.
TEST(BikeHighWheelie, TheStuntBikeIsHeldNearTheVerticalForFiveSeconds) {
    for (Controls controls : {Controls::Arrows, Controls::Joystick}) {
        test::WheelieTrialSetup setup;
        setup.bike = 4;
        setup.controls = controls;
        setup.delay = 0.2;
        setup.seed = 21;
        setup.target = -62;
        setup.high = true;
        setup.cap = 6;
        setup.spare = 4;
        const test::WheelieTrialResult r = test::RunWheelieTrial(setup);
        EXPECT_GE(r.highHold, 5) << test::ControlsName(controls) << ": steepest " << r.steepest;
        EXPECT_TRUE(r.riderOn) << test::ControlsName(controls);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBike, BikeWheelieTest, ::testing::ValuesIn(AllCases()), CaseName);

TEST(BikeJoystickWheelie, PullingTheStickToMinusPointThreeAsksForTheWheelieAndMinusPointTwoNineDoesNot) {
    test::BikeRide ride(0, false);
    ride.MountAndStart();
    ASSERT_GT(ride.Accelerate(15), 0);
    for (const auto& [y, asks] : {std::pair{-0.29f, false}, std::pair{-0.3f, true}, std::pair{-0.29f, false}}) {
        ride.Stick(0, y);
        ride.Frames(3);
        EXPECT_EQ(ride.moto->wheelieInput, asks) << "stick at " << y;
    }
}

} // namespace
} // namespace wc
