// Riding every bike on the test track through the hub's buttons: parked, started, flat out through the
// gears to its top speed, braked to a stop, reversed, and turned round at speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/SphereCollider.h"
#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

class BikeRideTest : public ::testing::TestWithParam<int> {};

std::string BikeName(const ::testing::TestParamInfo<int>& info) {
    return BikeTemplateNames()[static_cast<std::size_t>(info.param)];
}

// A player braking a stoppie bike eases off whenever the tail starts to rise, since on those bikes the
// brake button also lifts the rear; on the others the brake is simply held.
class BrakingThumb {
public:
    void Play(test::BikeRide& ride) {
        if (ride.moto->RL) {
            const float lift = RearLift(ride);
            const float ahead = lift + (lift - last_) / static_cast<float>(test::kFrame) * 0.15f;
            last_ = lift;
            if (ahead > 0.08f) braking_ = false;
            if (ahead < 0.03f) braking_ = true;
        }
        ride.Hold(ride.hub->backward, braking_);
    }
    static float RearLift(const test::BikeRide& ride) {
        const auto& rear = ride.moto->motoGeometry.rPhysicsWheel;
        return rear->transform().position().y - rear->GetComponent<SphereCollider>()->radius();
    }

private:
    bool braking_ = true;
    float last_ = 0;
};

TEST_P(BikeRideTest, ParkedItStandsUprightLeansOnItsStandAndFreezesAndMountedWithTheEngineOffItStays) {
    test::BikeRide ride(GetParam());
    // A second bike placed tilted stands upright with its yaw before its first frame.
    GameObject& tilted = SpawnBike(*ride.scene, BikeTemplateNames()[static_cast<std::size_t>(GetParam())], {20, 0, 30},
                                   Quat::Euler(18, 40, -25));
    auto* other = tilted.GetComponent<MotoController>();
    const Vec3 e = tilted.transform().eulerAngles();
    EXPECT_NEAR(test::BikeRide::Signed(e.x), 0, 0.01);
    EXPECT_NEAR(e.y, 40, 0.01);
    EXPECT_NEAR(test::BikeRide::Signed(e.z), 0, 0.01);
    ride.Seconds(1.2);
    EXPECT_NEAR(test::BikeRide::Signed(tilted.transform().eulerAngles().z), 12, 1.0) << "not on its side stand";
    EXPECT_NEAR(tilted.transform().eulerAngles().y, 40, 0.5);
    EXPECT_TRUE(other->rb->isKinematic());
    for (RigidBody* body : {other->rb.get(), other->fWheelRb.get(), other->rWheelRb.get()})
        EXPECT_FLOAT_EQ(body->maxAngularVelocity(), std::numeric_limits<float>::infinity());

    // On it, engine off, throttle held: it does not move.
    ride.rider->EnterBike();
    ASSERT_GT(ride.Until([&] { return ride.rider->inMoto; }, 3), 0);
    const Vec3 before = ride.Position();
    ride.Hold(ride.hub->forward, true);
    ride.Seconds(2);
    EXPECT_LT(Vec3::Distance(before, ride.Position()), 0.05f);
    EXPECT_EQ(ride.Speed(), 0);
}

TEST_P(BikeRideTest, FlatOutThroughTheGearsToTopSpeedThenBrakedToAStopAndReversed) {
    test::BikeRide ride(GetParam());
    ride.MountAndStart();
    const float top = ride.moto->engineSettings.topSpeed;
    int upShifts = 0, clutchPulses = 0, gear = 0;
    bool clutch = false;
    double to40 = -1;
    ride.Hold(ride.hub->forward, true);
    ride.Seconds(25, [&] {
        if (to40 < 0 && ride.Speed() >= 40) to40 = ride.now();
        if (ride.moto->currGear > gear) ++upShifts;
        gear = ride.moto->currGear;
        if (ride.hub->Cluth->isPressed && !clutch) ++clutchPulses;
        clutch = ride.hub->Cluth->isPressed;
    });
    const double started = ride.now() - 25;
    EXPECT_GT(to40, 0);
    EXPECT_LE(to40 - started, 6.0) << "shown speed 40 took " << to40 - started << " s";
    EXPECT_GE(upShifts, 3);
    EXPECT_GE(clutchPulses, upShifts) << "every gear change pulses the clutch";
    EXPECT_NEAR(ride.Speed(), top, 3) << "settles near its top speed of " << top;

    // Braked from 60 (the stoppie bikes with a player's easing off) it stops, and the rider stays on.
    ride.Hold(ride.hub->forward, false);
    ASSERT_GE(ride.Speed(), 60);
    BrakingThumb thumb;
    EXPECT_GT(ride.Until([&] { return ride.moto->Magnitude() < 0.3f; }, 20, [&] { thumb.Play(ride); }), 0);
    EXPECT_TRUE(ride.rider->inMoto);

    // Held on at rest, the brake drives it backwards, no faster than its reversing speed allows.
    ride.Hold(ride.hub->backward, true);
    ride.Seconds(4);
    EXPECT_TRUE(ride.moto->isReversing);
    EXPECT_GT(ride.moto->Magnitude(), 1.0f);
    EXPECT_LT(ride.moto->Magnitude(), ride.moto->engineSettings.reversingSpeed + 0.5f);
}

TEST_P(BikeRideTest, SteeringAtFortyTurnsItRoundWithinEighteenMetresWithoutFalling) {
    test::BikeRide ride(GetParam());
    ride.MountAndStart();
    ASSERT_GT(ride.Accelerate(40), 0);
    const Vec3 start = ride.Position();
    float turned = 0, yaw = ride.Yaw(), widest = 0, pitch = 0;
    ride.Hold(ride.hub->right, true);
    const double took = ride.Until([&] { return turned >= 180; }, 8, [&] {
        float step = ride.Yaw() - yaw;
        if (step > 180) step -= 360;
        if (step < -180) step += 360;
        turned += step;
        yaw = ride.Yaw();
        widest = std::max(widest, Vec3::Distance(start, ride.Position()));
        pitch = std::max(pitch, std::fabs(ride.Pitch()));
    });
    EXPECT_GT(took, 0) << "turned " << turned << " degrees";
    // What docs/tuning.md promises: a half-turn at 40 no wider than 36 m across.
    EXPECT_LE(widest / 2, 18) << "the half-turn was " << widest << " m across";
    EXPECT_LT(pitch, 15);
    EXPECT_TRUE(ride.rider->inMoto);
    EXPECT_LT(std::fabs(ride.Roll()), 40);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, BikeRideTest,
                         ::testing::Range(0, static_cast<int>(BikeTemplateNames().size())), BikeName);

} // namespace
} // namespace wc
