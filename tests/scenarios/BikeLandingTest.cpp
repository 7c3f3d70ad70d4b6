// Landings as a person makes them, on every bike and in both control modes: the wheelie let go cleanly
// at -15, -30 and -45 degrees, and a beginner's 0.7 s tap on the wheelie at full throttle. The front
// comes down without tipping the bike over its front axle, the fork stays near its travel, the pitch
// settles, the rider stays on and the wheelie is paid. And holding the lift without balancing still
// takes the bike over: the wheelie needs the thumbs.
#include <gtest/gtest.h>

#include "scenarios/BikeHarness.h"
#include "scenarios/WheelieTrial.h"

namespace wc {
namespace {

using test::Controls;

struct LandingCase {
    int bike;
    Controls controls;
};

std::string CaseName(const ::testing::TestParamInfo<LandingCase>& info) {
    return BikeTemplateNames()[static_cast<std::size_t>(info.param.bike)] + "_" + test::ControlsName(info.param.controls);
}

std::vector<LandingCase> AllCases() {
    std::vector<LandingCase> cases;
    for (int i = 0; i < static_cast<int>(BikeTemplateNames().size()); ++i)
        for (Controls c : {Controls::Arrows, Controls::Joystick}) cases.push_back({i, c});
    return cases;
}

class BikeLandingTest : public ::testing::TestWithParam<LandingCase> {};

TEST_P(BikeLandingTest, LetGoAtAnyPitchItLandsSettlesKeepsTheRiderOnAndPays) {
    for (const float from : {-15.0f, -30.0f, -45.0f}) {
        test::LandingSetup setup;
        setup.bike = GetParam().bike;
        setup.controls = GetParam().controls;
        setup.from = from;
        const test::LandingResult r = test::RunLandingTrial(setup);
        const std::string at = "let go at " + std::to_string(r.released);
        ASSERT_NEAR(r.released, from, 3) << "the thumbs never brought it to " << from;
        EXPECT_LE(r.noseDown, 10) << at << ": the front dipped that far below level";
        // The rear tyre may skip off the ground a little as the fork takes the front; a tenth of a
        // metre is still a landing, not a tip over the bars.
        EXPECT_LE(r.rearLift, 0.1f) << at;
        EXPECT_LE(r.forkBeyond, 0.05f) << at << ": the fork went that far past its travel";
        EXPECT_GE(r.settled, 0) << at << ": the front never came down";
        EXPECT_LE(r.settled, 1.5) << at << ": the pitch took that long to settle";
        EXPECT_TRUE(r.riderOn) << at;
        EXPECT_EQ(r.paid, r.earned) << at;
        if (from <= -30) {
            EXPECT_GT(r.paid, 0) << at;
        }
    }
}

TEST_P(BikeLandingTest, ABeginnerTapsTheWheelieAtFullThrottleAndRidesOn) {
    test::LandingSetup setup;
    setup.bike = GetParam().bike;
    setup.controls = GetParam().controls;
    setup.tapSeconds = 0.7;
    const test::LandingResult r = test::RunLandingTrial(setup);
    EXPECT_TRUE(r.lifted) << "the tap never lifted the front";
    EXPECT_LE(r.noseDown, 10);
    EXPECT_TRUE(r.riderOn);
    EXPECT_EQ(r.paid, r.earned);
    EXPECT_GT(r.paid, 0) << "the clutch pop lifted the front only to " << r.steepest << " degrees";
}

INSTANTIATE_TEST_SUITE_P(EveryBike, BikeLandingTest, ::testing::ValuesIn(AllCases()), CaseName);

// The city's streets, on the commuter and the heavy bike: the landing is as clean as on the test track
// (the street's seams once kept the pitch jumping for seconds), the rider stays on and is paid.
TEST(BikeLandingInTheCity, LetGoAtThirtyDegreesOnTheStreetTheRiderStaysOnAndIsPaid) {
    for (int bike : {0, 3}) {
        test::LandingSetup setup;
        setup.bike = bike;
        setup.scene = "Game";
        setup.from = -30;
        const test::LandingResult r = test::RunLandingTrial(setup);
        EXPECT_TRUE(r.riderOn) << "bike " << bike;
        EXPECT_EQ(r.paid, r.earned) << "bike " << bike;
        EXPECT_GT(r.paid, 0) << "bike " << bike;
        EXPECT_LE(r.noseDown, 10) << "bike " << bike;
        EXPECT_LE(r.rearLift, 0.1f) << "bike " << bike;
        EXPECT_GE(r.settled, 0) << "bike " << bike;
        EXPECT_LE(r.settled, 1.5) << "bike " << bike;
    }
}

// Holding the lift with the throttle open and never letting go takes every bike over backwards within
// a few seconds: a wheelie is balanced, not simply held.
TEST(BikeWheelieHeldOpen, HoldingTheLiftWithoutBalancingTakesTheBikeOver) {
    for (int bike = 0; bike < static_cast<int>(BikeTemplateNames().size()); ++bike) {
        test::BikeRide ride(bike, true);
        ride.MountAndStart();
        test::HumanThumbs thumbs(0.2, 3);
        ASSERT_GT(ride.Until([&] { return ride.Speed() >= 25; }, 20, [&] { thumbs.Hold(*ride.hub, true, false, ride.now()); }), 0);
        const double over = ride.Until([&] { return ride.Pitch() < -75 || !ride.rider->inMoto; }, 4,
                                       [&] { thumbs.Hold(*ride.hub, true, true, ride.now()); });
        EXPECT_GE(over, 0) << BikeTemplateNames()[static_cast<std::size_t>(bike)] << " stayed up on its own";
    }
}

// A wheelie taken over the top throws the rider; the bike he left, standing on its tail or lying on
// the road, is no longer on a wheelie: the rider's pose, the scrape and the read-out all go by it, and a
// riderless bike earns nothing. Once it has come to rest it stands on its wheels again.
TEST(BikeWheelieHeldOpen, TheBikeAWheelieThrewItsRiderFromIsNoLongerOnAWheelie) {
    test::BikeRide ride(0, true);
    ride.MountAndStart();
    test::HumanThumbs thumbs(0.2, 5);
    ASSERT_GT(ride.Until([&] { return ride.Speed() >= 25; }, 20, [&] { thumbs.Hold(*ride.hub, true, false, ride.now()); }), 0);
    ASSERT_GE(ride.Until([&] { return !ride.rider->inMoto; }, 8, [&] { thumbs.Hold(*ride.hub, true, true, ride.now()); }), 0)
        << "the lift held open never threw the rider";
    const int money = ride.store().GetInt("Money", 0);
    int framesOnWheelie = 0;
    ride.Seconds(4, [&] {
        thumbs.LetGo(*ride.hub, ride.now());
        if (ride.moto->isOnWheelie) ++framesOnWheelie;
    });
    EXPECT_EQ(framesOnWheelie, 0) << "pitch " << ride.Pitch() << ", roll " << ride.Roll();
    EXPECT_EQ(ride.store().GetInt("Money", 0), money);
    EXPECT_EQ(ride.hub->angleWheelie->text, "");

    // Once it has rolled to a stop on its tail, it is stood back on its wheels to be ridden again.
    EXPECT_GE(ride.Until([&] { return ride.moto->transform().up().y > 0.95f && ride.moto->IsGrounded(); }, 30), 0)
        << "left at pitch " << ride.Pitch() << ", roll " << ride.Roll();
}

} // namespace
} // namespace wc
