// Wheelies as a player rides them, on every bike and in both control modes: the clutch pop, a wheelie
// held for ten seconds by thumbs that react 0.15 s late, the read-out in every step, and the payout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

struct WheelieCase {
    int bike;
    bool arrows;
};

std::string CaseName(const ::testing::TestParamInfo<WheelieCase>& info) {
    return BikeTemplateNames()[static_cast<std::size_t>(info.param.bike)] + (info.param.arrows ? "_Arrows" : "_Joystick");
}

std::vector<WheelieCase> AllCases() {
    std::vector<WheelieCase> cases;
    for (int i = 0; i < static_cast<int>(BikeTemplateNames().size()); ++i)
        for (bool arrows : {true, false}) cases.push_back({i, arrows});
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

TEST_P(BikeWheelieTest, ClutchPopThenAWheelieHeldLateForTenSecondsThenPaid) {
    test::BikeRide ride(GetParam().bike, GetParam().arrows);
    ride.MountAndStart();
    ASSERT_GT(ride.Accelerate(25), 0);
    ASSERT_GE(ride.Speed(), 20);
    ASSERT_LE(ride.Speed(), 40);
    const int moneyBefore = ride.store().GetInt("Money", 0);

    // The clutch pop: the clutch counts as held and the rider pulls for about 0.43 s, then the front lifts.
    test::WheelieThumbs thumbs(0.15);
    double pulling = 0, clutchHeld = 0;
    const double lifted = ride.Until([&] { return ride.moto->isOnWheelie; }, 2, [&] {
        thumbs.Play(ride);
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
    for (int i = 0; i < static_cast<int>(14 / test::kFrame); ++i) {
        thumbs.Play(ride);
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

    // Letting go brings the front down and pays the whole reais of the wheelie.
    ride.LetGo();
    ASSERT_GT(ride.Until([&] { return !ride.moto->isOnWheelie && ride.moto->RewardGrau() == 0; }, 3, watchPayout), 0);
    watchPayout();
    EXPECT_GT(expectedPaid, 10) << "ten seconds on the rear wheel earn more than that";
    EXPECT_EQ(ride.store().GetInt("Money", 0) - moneyBefore, expectedPaid);
    EXPECT_EQ(ride.hub->angleWheelie->text, "");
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
