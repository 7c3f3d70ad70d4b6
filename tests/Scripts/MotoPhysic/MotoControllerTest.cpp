// The riding step's rules one at a time, on a real bike on the test track: damping by speed, the crash
// check, the centre of mass, the gear-change sequence and the keyboard path.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/KeyCode.h"
#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

void SetBikeVelocity(test::BikeRide& ride, Vec3 v) {
    for (RigidBody* body : {ride.moto->rb.get(), ride.moto->fWheelRb.get(), ride.moto->rWheelRb.get()}) body->SetVelocity(v);
}

TEST(MotoController, TheShownSpeedIsTheWholePartOfTwoAndAHalfTimesTheMetresPerSecond) {
    // The clutch pop's 0.43 s is played in the wheelie scenarios; here the speedometer's own rule.
    test::BikeRide ride(0);
    ride.MountAndStart();
    ride.Hold(ride.hub->forward, true);
    ride.Until([&] { return ride.Speed() >= 10; }, 10);
    ride.Hold(ride.hub->forward, false);
    for (const float ms : {3.9f, 8.0f, 12.3f}) {
        SetBikeVelocity(ride, ride.moto->transform().forward() * ms);
        ride.Frames(1);
        const float shown = std::floor(ride.moto->Magnitude() * 2.5f);
        EXPECT_FLOAT_EQ(ride.Speed(), shown) << ms << " m/s";
        EXPECT_NEAR(ride.Speed(), std::floor(ms * 2.5f), 1) << ms << " m/s";
    }
}

TEST(MotoController, WithNoPedalTheLinearDampingFollowsTheSpeed) {
    test::BikeRide ride(0);
    ride.MountAndStart();
    struct Case {
        float kmh;
        float before;
        float expected;
    };
    // Walking pace rolls out at 2, a crawl stops at 20, faster the damping stays as it was.
    ride.Hold(ride.hub->forward, true);
    ride.Until([&] { return ride.Speed() >= 20; }, 10);
    ride.Hold(ride.hub->forward, false);
    ride.Frames(2);
    for (const Case c : {Case{20, 0.7f, 0.7f}, Case{5, 0.7f, 2}, Case{0.5f, 0.7f, 20}}) {
        ride.moto->rb->SetDrag(c.before);
        SetBikeVelocity(ride, ride.moto->transform().forward() * (c.kmh / 3.6f));
        ride.Frames(2);
        EXPECT_FLOAT_EQ(ride.moto->rb->drag(), c.expected) << c.kmh << " km/h";
    }
    ride.Hold(ride.hub->forward, true);
    ride.Frames(3);
    EXPECT_FLOAT_EQ(ride.moto->rb->drag(), 0.1f) << "any pedal barely damps";
}

TEST(MotoController, ASuddenChangeOfVelocityAboveTenSpeedUnitsThrowsTheRider) {
    struct Case {
        float fromMs, toMs;
        bool falls;
    };
    // 5 m/s of change ending at 24 speed units throws him; the same change ending at 8 does not, nor
    // does 4 m/s at any speed.
    for (const Case c : {Case{4.8f, 9.8f, true}, Case{8.2f, 3.2f, false}, Case{4.8f, 8.8f, false}}) {
        test::BikeRide ride(0);
        ride.MountAndStart();
        ride.Hold(ride.hub->forward, true);
        ride.Until([&] { return ride.moto->Magnitude() >= c.fromMs; }, 10);
        ride.Hold(ride.hub->forward, false);
        SetBikeVelocity(ride, ride.moto->transform().forward() * c.fromMs);
        ride.Frames(3);
        SetBikeVelocity(ride, ride.moto->transform().forward() * c.toMs);
        ride.Frames(3);
        EXPECT_EQ(!ride.rider->inMoto, c.falls) << c.fromMs << " -> " << c.toMs << " m/s";
    }
}

TEST(MotoController, GoingStraightTheMassSitsAheadOfItsBaseMostAtTheBottomOfAGearBand) {
    test::BikeRide ride(0);
    ride.MountAndStart();
    const Vec3 base = ride.moto->centerOfMassOffset;
    ride.Hold(ride.hub->forward, true);
    ride.Seconds(0.2);
    int checked = 0;
    ride.Seconds(4, [&] {
        const float ratio = ride.moto->engineSettings.gearRatio;
        const float z = ride.moto->rb->centerOfMass().z - base.z;
        if (ride.moto->customSteerAxis == 0 && ride.moto->statusEngine) {
            // Set in the step that also set the ratio, so they belong together.
            EXPECT_NEAR(z, 1.0f - 0.5f * ratio, 1e-4f);
            ++checked;
        }
    });
    EXPECT_GT(checked, 100);
    ride.Hold(ride.hub->right, true);
    ride.Seconds(0.3);
    EXPECT_NEAR(ride.moto->rb->centerOfMass().z, base.z, 1e-4f) << "steering brings it back to its base";
}

TEST(MotoController, AGearChangeLetsTheRevsFallThenPulsesTheClutchAndOnlyThenTheSoundHearsTheNewGear) {
    test::BikeRide ride(0);
    ride.MountAndStart();
    ride.Hold(ride.hub->forward, true);
    ASSERT_GT(ride.Until([&] { return ride.moto->currGear == 1; }, 10), 0);
    const double changed = ride.now();
    double revsFell = 0, clutch = 0, heardAt = -1;
    ride.Seconds(0.5, [&] {
        if (ride.sound().changingGear) revsFell += test::kFrame;
        if (ride.hub->Cluth->isPressed) clutch += test::kFrame;
        if (heardAt < 0 && ride.moto->engineSettings.currentGear == 1) heardAt = ride.now() - changed;
    });
    EXPECT_NEAR(revsFell, 0.154, 0.025);
    EXPECT_NEAR(clutch, 0.066 + 0.0286, 0.025);
    EXPECT_NEAR(heardAt, 0.154 + 0.066, 0.03);
}

TEST(MotoController, WithTheTouchHubSwitchedOffTheKeyboardRidesTheBike) {
    test::BikeRide ride(0);
    ride.MountAndStart();
    ride.hub->SetEnabled(false);
    Input::InjectKey(KeyCode::D, true);
    Input::InjectKey(KeyCode::W, true);
    Input::InjectKey(KeyCode::LeftShift, true);
    ride.Seconds(1.05);
    EXPECT_NEAR(ride.moto->customSteerAxis, 1, 0.02);
    EXPECT_NEAR(ride.moto->customLeanAxis, 1, 0.02);
    EXPECT_NEAR(ride.moto->customAccelerationAxis, 1, 0.02);
    EXPECT_FLOAT_EQ(ride.moto->rawCustomAccelerationAxis, 1);
    EXPECT_TRUE(ride.moto->wheelieInput);
    Input::InjectKey(KeyCode::D, false);
    Input::InjectKey(KeyCode::LeftShift, false);
    ride.Seconds(1.05);
    EXPECT_NEAR(ride.moto->customSteerAxis, 0, 0.02);
    EXPECT_FALSE(ride.moto->wheelieInput);

    Input::InjectKey(KeyCode::W, false);

    // Switched back on, the hub alone writes the inputs: the keyboard path leaves them be.
    ride.hub->SetEnabled(true);
    ride.moto->customLeanAxis = 0.123f;
    Input::InjectKey(KeyCode::D, true);
    ride.moto->ApplyCustomInput();
    EXPECT_FLOAT_EQ(ride.moto->customLeanAxis, 0.123f);
    Input::InjectKey(KeyCode::D, false);
}

} // namespace
} // namespace wc
