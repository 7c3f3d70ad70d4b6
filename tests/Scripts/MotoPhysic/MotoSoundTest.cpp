// The engine note of a ridden bike: the start and stop sequences that decide when it drives, the table
// of pitch and volume targets, and the rev limiter.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

int IndexOfModelWithGears(int gears) {
    const auto& names = BikeTemplateNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        test::BikeRide probe(i);
        if (probe.moto->engineSettings.numOfGears == gears) return i;
    }
    return -1;
}

void Mount(test::BikeRide& ride) {
    ride.rider->EnterBike();
    ASSERT_GT(ride.Until([&] { return ride.rider->inMoto; }, 3), 0);
}

TEST(MotoSound, TheStarterCranksFirstAndTheBikeDrivesOnlyOnceTheLoopHasFadedIn) {
    test::BikeRide ride(0);
    Mount(ride);
    MotoSound& sound = ride.sound();
    const float starter = sound.startEngineAS->clip->length();
    ride.Hold(ride.hub->forward, true);
    ride.hub->ToggleEngineButton();
    EXPECT_TRUE(sound.startEngineAS->isPlaying());
    EXPECT_FALSE(sound.engineAS->isPlaying());
    const double start = ride.now();
    ASSERT_GT(ride.Until([&] { return sound.engineAS->isPlaying(); }, 2), 0);
    EXPECT_NEAR(ride.now() - start, 0.3 * starter, 0.03);
    const Vec3 before = ride.Position();
    const double loopAt = ride.now();
    ASSERT_GT(ride.Until([&] { return ride.moto->statusEngine; }, 2), 0);
    EXPECT_NEAR(ride.now() - loopAt, 0.3, 0.04) << "the loop fades in over 0.3 s before the engine counts as running";
    EXPECT_LT(Vec3::Distance(before, ride.Position()), 0.01f) << "the throttle did nothing while the engine was starting";
    EXPECT_FLOAT_EQ(sound.engineAS->volume(), 1);
    ride.Seconds(1);
    EXPECT_GT(ride.Speed(), 5);

    // Stopped, it stays drivable until the wind-down and the starter's tail have passed.
    ride.hub->ToggleEngineButton();
    const double stopAt = ride.now();
    ASSERT_GT(ride.Until([&] { return !ride.moto->statusEngine; }, 3), 0);
    EXPECT_NEAR(ride.now() - stopAt, 0.4 + 0.4 * starter, 0.05);
    EXPECT_FALSE(sound.engineAS->isPlaying());
}

TEST(MotoSound, ClutchAndThrottleRevTowardsTheGearTargetAndTheLimiterCutsAtTwoPointNine) {
    // Six gears aim at 3.1, clamped to 3: the limiter cuts at 2.9 down to 2.5 for 0.1 s, again and again.
    test::BikeRide six(IndexOfModelWithGears(6));
    six.MountAndStart();
    MotoSound& sound = six.sound();
    six.Hold(six.hub->Cluth, true);
    six.Hold(six.hub->forward, true);
    double cutAt = -1, cutEnded = -1;
    float peak = 0;
    six.Until([&] { return cutEnded > 0; }, 6, [&] {
        peak = std::max(peak, sound.engineAS->pitch);
        if (cutAt < 0 && sound.IsRevCutting()) cutAt = six.now();
        if (cutAt > 0 && cutEnded < 0 && !sound.IsRevCutting()) cutEnded = six.now();
    });
    ASSERT_GT(cutAt, 0) << "the pitch never reached the limit";
    EXPECT_LE(peak, 2.95f);
    EXPECT_NEAR(cutEnded - cutAt, 0.1, 0.02);
    EXPECT_EQ(six.Speed(), 0) << "with the clutch held the throttle does not drive";

    // Five gears aim at 2.8: the note settles there, under the limit.
    test::BikeRide five(IndexOfModelWithGears(5));
    five.MountAndStart();
    MotoSound& fiveSound = five.sound();
    five.Hold(five.hub->Cluth, true);
    five.Hold(five.hub->forward, true);
    bool cut = false;
    five.Seconds(5, [&] { cut = cut || fiveSound.IsRevCutting(); });
    EXPECT_FALSE(cut);
    EXPECT_NEAR(fiveSound.engineAS->pitch, 2.8f, 0.05f);
    EXPECT_FLOAT_EQ(fiveSound.engineAS->volume(), 1);
}

TEST(MotoSound, WithoutTheClutchTheLimiterActsFromThreePointSevenSevenAndRecoversSooner) {
    test::BikeRide ride(0);
    ride.MountAndStart();
    MotoSound& sound = ride.sound();
    ride.Hold(ride.hub->forward, true);
    ride.Seconds(1);
    sound.engineAS->pitch = 3.76f;
    ride.Frames(1);
    EXPECT_FALSE(sound.IsRevCutting());
    sound.engineAS->pitch = 3.78f;
    ride.Frames(1);
    ASSERT_TRUE(sound.IsRevCutting());
    EXPECT_FLOAT_EQ(sound.engineAS->pitch, 2.5f * 1.35f);
    const double cut = ride.now();
    ride.Until([&] { return !sound.IsRevCutting(); }, 1);
    EXPECT_NEAR(ride.now() - cut, 0.07, 0.02);
}

TEST(MotoSound, EachSituationEasesTheNoteTowardsItsOwnPitchAndVolume) {
    test::BikeRide ride(0);
    ride.MountAndStart();
    MotoSound& sound = ride.sound();
    AudioSource& engine = *sound.engineAS;
    // Idle at rest: pitch to 1 + 0.2 a gear, volume to 0.4.
    ride.Seconds(4);
    EXPECT_NEAR(engine.pitch, 1.0f + 0.2f * ride.moto->engineSettings.currentGear, 0.02f);
    EXPECT_NEAR(engine.volume(), 0.4f, 0.01f);
    // Clutch only (at rest, where no gear change lets the clutch out): pitch to 1, volume to 0.4.
    engine.pitch = 2;
    ride.Hold(ride.hub->Cluth, true);
    ride.Seconds(2);
    EXPECT_NEAR(engine.pitch, 1.0f, 0.03f);
    EXPECT_NEAR(engine.volume(), 0.4f, 0.02f);
    ride.Hold(ride.hub->Cluth, false);
    // Throttle: the note climbs with the engine curve and the speed, at full volume between the gear
    // changes, which pull it down and quiet for their first 0.154 s.
    ride.Hold(ride.hub->forward, true);
    float loudest = 0, highest = 0, quietestShift = 1;
    int shifts = 0;
    bool shifting = false;
    ride.Seconds(8, [&] {
        loudest = std::max(loudest, engine.volume());
        highest = std::max(highest, engine.pitch);
        if (sound.changingGear) quietestShift = std::min(quietestShift, engine.volume());
        if (sound.changingGear && !shifting) ++shifts;
        shifting = sound.changingGear;
    });
    EXPECT_FLOAT_EQ(loudest, 1);
    EXPECT_GT(highest, 2.0f);
    EXPECT_GE(shifts, 3);
    EXPECT_LT(quietestShift, 0.9f);
}

} // namespace
} // namespace wc
