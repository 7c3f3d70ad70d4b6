// The brake button's stoppie on the models that have it, and riding into the test track's wall.
#include <gtest/gtest.h>

#include "platform/physics/SphereCollider.h"
#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

std::string BikeName(const ::testing::TestParamInfo<int>& info) {
    return BikeTemplateNames()[static_cast<std::size_t>(info.param)];
}

float RearLift(const test::BikeRide& ride) {
    const auto& rear = ride.moto->motoGeometry.rPhysicsWheel;
    return rear->transform().position().y - rear->GetComponent<SphereCollider>()->radius();
}

// Brakes for `seconds` and returns the highest the rear wheel rose, watching `after` seconds more: a
// tapped stoppie goes on rising a moment after the brake is let go.
float BrakeAndWatchTheTail(test::BikeRide& ride, double seconds, double after = 0,
                           const std::function<bool()>& stillCounts = [] { return true; }) {
    float highest = 0;
    auto watch = [&] {
        if (stillCounts()) highest = std::max(highest, RearLift(ride));
    };
    ride.Hold(ride.hub->forward, false);
    ride.Hold(ride.hub->backward, true);
    ride.Seconds(seconds, watch);
    ride.Hold(ride.hub->backward, false);
    ride.Seconds(after, watch);
    return highest;
}

class BikeStoppieTest : public ::testing::TestWithParam<int> {};

TEST_P(BikeStoppieTest, TheBrakeLiftsTheRearBetweenTwoAndSixtyOnlyOnTheModelsThatHaveIt) {
    test::BikeRide ride(GetParam());
    ride.MountAndStart();
    const bool stoppie = ride.moto->RL;

    // From rest the brake only reverses the bike.
    EXPECT_LT(BrakeAndWatchTheTail(ride, 1.0), 0.03f);
    ride.Seconds(1);

    ASSERT_GT(ride.Accelerate(30), 0);
    // A player taps the brake for a stoppie: held on, the front would tip the bike over.
    const float atThirty = BrakeAndWatchTheTail(ride, 0.1, 0.6);
    if (stoppie) EXPECT_GT(atThirty, 0.1f) << "the tail should rise under the brake at 30";
    else EXPECT_LT(atThirty, 0.03f) << "this model has no stoppie";
    EXPECT_TRUE(ride.rider->inMoto) << "a tapped stoppie sets the bike down with the rider still on";
    ride.Seconds(2);

    if (!stoppie) return;
    // Above 60 the brake does not lift it.
    ASSERT_GT(ride.Accelerate(62, 30), 0);
    ride.Seconds(0.5);
    ASSERT_GT(ride.Speed(), 61);
    EXPECT_LT(BrakeAndWatchTheTail(ride, 0.15, 0, [&] { return ride.Speed() > 60; }), 0.03f);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, BikeStoppieTest, ::testing::Range(0, static_cast<int>(BikeTemplateNames().size())),
                         BikeName);

// Rides into the wall of the wall lane, holding `kmh` with the throttle as a careful rider would.
bool RiderFallsAgainstTheWallAt(int bike, float kmh) {
    test::BikeRide ride(bike);
    ride.MountAndStart();
    const Transform& wall = ride.scene->Find("Wall")->transform();
    ride.moto->transform().SetPosition(wall.position() + Vec3{0, ride.Position().y - wall.position().y, -18});
    for (RigidBody* body : {ride.moto->rb.get(), ride.moto->fWheelRb.get(), ride.moto->rWheelRb.get()}) {
        body->SetVelocity(Vec3::zero());
        body->SetAngularVelocity(Vec3::zero());
    }
    ride.Frames(2);
    ride.Until([&] { return !ride.rider->inMoto || (ride.moto->Magnitude() < 0.5f && ride.Position().z > wall.position().z - 3); }, 12,
               [&] { ride.Hold(ride.hub->forward, ride.moto->rb->velocity().magnitude() * 3.6f < kmh - 0.15f); });
    return !ride.rider->inMoto;
}

TEST(BikeWall, RidingIntoTheWallFasterThanFifteenKmhThrowsTheRiderAndAtFourteenItDoesNot) {
    for (int bike = 0; bike < static_cast<int>(BikeTemplateNames().size()); ++bike) {
        EXPECT_TRUE(RiderFallsAgainstTheWallAt(bike, 16)) << BikeTemplateNames()[static_cast<std::size_t>(bike)];
        EXPECT_FALSE(RiderFallsAgainstTheWallAt(bike, 14)) << BikeTemplateNames()[static_cast<std::size_t>(bike)];
    }
}

} // namespace
} // namespace wc
