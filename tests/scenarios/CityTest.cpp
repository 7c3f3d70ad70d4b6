// The city as a rider meets it: full throttle in any direction never leaves it, whatever falls below it
// comes back upright on a street within a second, and its delivery places and police are where a
// player can reach them.
#include <gtest/gtest.h>

#include "Scripts/PoliceCar.h"
#include "Scripts/VehicleController.h"
#include "content/City.h"
#include "platform/ai/NavMesh.h"
#include "platform/physics/RigidBody.h"
#include "scenarios/BikeHarness.h"
#include "scenarios/CityHarness.h"

namespace wc::test {
namespace {

// Checks the "Game" city by riding and by dropping things out of it. One parametrised test holds
// the throttle along several headings and watches the rim; a fixture throws the bike, rider,
// ragdoll and car below the ground and times their return to a street; the last test asks the
// navigation mesh for routes to deliveries and hilltops. Each test builds its own ride, and poses
// are set before time is played, so the recovery starts from a known place.
class FullThrottle : public ::testing::TestWithParam<float> {};

TEST_P(FullThrottle, For90SecondsNeverLeavesTheMap) {
    BikeRide ride(0, true, "Game");
    ride.MountAndStart();
    // From the junction south of the spawn, clear of the parked car and its trailer.
    ride.moto->transform().SetPositionAndRotation({0, ride.Position().y, -90}, Quat::Euler(0, GetParam(), 0));
    ride.Hold(ride.hub->forward, true);
    float fastest = 0, lowest = 1e9f;
    bool left = false;
    // The flag latches, so a bike that crosses the rim and is put back still fails. Bike and rider
    // are both watched because they may part in a crash.
    ride.Seconds(90, [&] {
        const Vec3 bike = ride.Position(), rider = ride.rider->transform().position();
        fastest = std::max(fastest, ride.Speed());
        lowest = std::min({lowest, bike.y, rider.y});
        if (!InsideTheRim(bike) || !InsideTheRim(rider)) left = true;
    });
    EXPECT_FALSE(left) << "heading " << GetParam();
    // The margin of 4 m leaves room for a short dip before something that fell is brought back.
    EXPECT_GT(lowest, -4) << "nothing stays below the world";
    // Without this a bike stuck at the start would pass, since it never leaves the map.
    EXPECT_GT(fastest, 15) << "the bike was really ridden";
}
// Three headings run along the street axes, and 35 degrees goes across them into the blocks.
INSTANTIATE_TEST_SUITE_P(City, FullThrottle, ::testing::Values(0.0f, 90.0f, 180.0f, 35.0f));

class FallenBelow : public ::testing::Test {
protected:
    BikeRide ride{0, true, "Game"};
    // Plays until `t` stands on a street again; returns the seconds it took, or -1.
    double BackOnStreet(Transform& t) {
        // Upright means an up vector within about 18 degrees of vertical, as cos 18° is about
        // 0.95. The 3 s limit is longer than the second the tests allow, so a slow return is
        // reported with its real time.
        return ride.Until([&] {
            const Vec3 p = t.position();
            return p.y > -0.5f && p.y < 1.5f && OnStreet(*ride.scene, p) && Vec3::Dot(t.up(), Vec3::up()) > 0.95f;
        }, 3);
    }
};

TEST_F(FallenBelow, TheBikeComesBackUprightOnAStreetWithinASecond) {
    ride.moto->transform().SetPositionAndRotation({60, -12, 37}, Quat::Euler(70, 30, 40));
    // It is also falling at 20 m/s, so the return must cope with speed as well as a tilted pose.
    ride.moto->GetComponent<RigidBody>()->SetVelocity({0, -20, 0});
    const double t = BackOnStreet(ride.moto->transform());
    // A timeout comes back as -1, which would satisfy the upper limit on its own.
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1.0);
}

TEST_F(FallenBelow, TheRiderAndHisRagdollComeBackToo) {
    Transform& rider = ride.rider->transform();
    rider.SetPosition({-300, -8, 130});
    double t = BackOnStreet(rider);
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1.0);
    ride.rider->EnableRagdoll();
    ride.Frames(5);
    rider.SetPosition({250, -30, -410});
    // Here the wait is for the ragdoll to end as well as for a street below him; height and tilt
    // are not tested.
    t = ride.Until([&] { return !ride.rider->isRagdolled() && OnStreet(*ride.scene, rider.position()); }, 3);
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1.0);
}

TEST_F(FallenBelow, TheCarComesBackWithinASecond) {
    auto* car = ride.scene->FindObjectOfType<VehicleController>();
    ASSERT_NE(car, nullptr);
    car->transform().SetPositionAndRotation({1200, -40, 900}, Quat::Euler(0, 0, 180));
    const double t = BackOnStreet(car->transform());
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1.0);
    EXPECT_TRUE(InsideTheRim(car->transform().position())) << "a fall beyond the rim lands inside it";
}

TEST(CityLayoutTest, DeliveriesAndPoliceAreSpreadOverReachableStreets) {
    BikeRide ride(0, true, "Game");
    const std::vector<Vec3> deliveries = CityDeliveryPositions();
    ASSERT_GE(deliveries.size(), 12u);
    const NavMesh* mesh = ride.scene->FindSystem<NavMesh>();
    ASSERT_NE(mesh, nullptr);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const Vec3& d : deliveries) {
        EXPECT_FALSE(InsideABlock(d, City().sidewalkWidth)) << d.x << ", " << d.z << " stands inside a block";
        std::vector<Vec3> route;
        ASSERT_TRUE(mesh->FindPath({0, 0, 0}, d, route)) << d.x << ", " << d.z;
        // A path may end at the closest reachable point, so its last corner is compared with the
        // delivery: up to 8 m short is accepted.
        EXPECT_LT(Vec3::Distance(route.back(), d), 8) << "the streets reach " << d.x << ", " << d.z;
        minX = std::min(minX, d.x), maxX = std::max(maxX, d.x), minZ = std::min(minZ, d.z), maxZ = std::max(maxZ, d.z);
    }
    EXPECT_GT(maxX - minX, 600) << "spread over the map";
    EXPECT_GT(maxZ - minZ, 600);
    EXPECT_GE(ride.scene->FindObjectsOfType<PoliceCar>().size(), 4u);
    // Every hill's top is reached by its steep street.
    for (const SpecialBlock& b : City().blocks) {
        if (b.kind != "hill") continue;
        float x0, z0, x1, z1;
        City().CellRect(b.cellX, b.cellZ, x0, z0, x1, z1);
        const Vec3 top{(x0 + x1) / 2, b.height, (z0 + z1) / 2};
        std::vector<Vec3> route;
        ASSERT_TRUE(mesh->FindPath({0, 0, 0}, top, route));
        // The height check tells the top from the foot: a route ending on the street beside the
        // hill could be close across but not at the block's height.
        EXPECT_NEAR(route.back().y, b.height, 0.5f) << "the hill at " << b.cellX << ", " << b.cellZ;
        EXPECT_LT(Vec3::Distance(route.back(), top), 20);
    }
    EXPECT_GT(City().maxX() - City().minX(), 800);
}

} // namespace
} // namespace wc::test
