// A plain ride up the city's avenue at 40-60 speed units: the street is flat, so both wheels stay on it.
// The street is cut into many triangles and meshes; every seam a wheel rolls over used to kick it up.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/BikeCatalogue.h"
#include "tests/scenarios/BikeHarness.h"

namespace wc {
namespace {

TEST(BikeCityStreet, RidingStraightUpTheAvenueTheWheelsStayOnTheRoad) {
    for (int bike : {0, 3}) {
        test::BikeRide ride(bike, true, "Game");
        ride.MountAndStart();
        Transform& rear = ride.moto->rWheelRb->transform();
        Transform& front = ride.moto->fWheelRb->transform();
        const float rearRest = rear.position().y, frontRest = front.position().y;
        ride.Hold(ride.hub->forward, true);
        ASSERT_GT(ride.Until([&] { return ride.Speed() >= 40; }, 20), 0);
        // Throttle held between 45 and 55, as a rider keeps a pace; well over 100 m of street.
        float worstRear = 0, worstFront = 0;
        const float startZ = ride.Position().z;
        int airborneFrames = 0;
        ride.Seconds(7, [&] {
            ride.Hold(ride.hub->forward, ride.Speed() < (ride.hub->forward->isPressed ? 55.0f : 45.0f));
            worstRear = std::max(worstRear, rear.position().y - rearRest);
            worstFront = std::max(worstFront, front.position().y - frontRest);
            if (ride.moto->isAirborne) ++airborneFrames;
        });
        const std::string name = BikeTemplateNames()[static_cast<std::size_t>(bike)];
        EXPECT_GT(ride.Position().z - startZ, 100) << name << " did not ride the avenue";
        EXPECT_GE(ride.Speed(), 40) << name;
        EXPECT_LE(worstRear, 0.02f) << name << ": the rear wheel left the street";
        EXPECT_LE(worstFront, 0.02f) << name << ": the front wheel left the street";
        EXPECT_EQ(airborneFrames, 0) << name;
        EXPECT_LE(std::fabs(ride.Pitch()), 4) << name;
        EXPECT_TRUE(ride.rider->inMoto) << name;
    }
}

} // namespace
} // namespace wc
