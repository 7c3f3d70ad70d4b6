// The minimap's route for a delivery: from the rider to the destination along the streets, following
// him as he moves, hidden when the trip ends; the map itself shows him and the blocks around.
#include <gtest/gtest.h>

#include "content/City.h"
#include "platform/ai/Minimap.h"
#include "platform/ai/MinimapRoute.h"
#include "scenarios/BikeHarness.h"
#include "scenarios/CityHarness.h"

namespace wc::test {
namespace {

TEST(CityMinimap, TheRouteJoinsTheRiderToTheDestinationAlongStreets) {
    BikeRide ride(0, true, "Game");
    auto* route = ride.scene->FindObjectOfType<MinimapRoute>();
    ASSERT_NE(route, nullptr);
    auto* map = ride.scene->FindObjectOfType<Minimap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->route.get(), route);
    EXPECT_EQ(map->center.get(), &ride.rider->transform());
    EXPECT_GE(map->shapes.size(), 100u) << "every block is on the map";

    GameObject& marker = ride.scene->CreateGameObject("Marker");
    const std::vector<Vec3> places = CityDeliveryPositions();
    for (std::size_t k = 0; k < places.size(); k += 4) {
        marker.transform().SetPosition(places[k]);
        route->SetDestination(&marker.transform());
        route->StartRoute();
        const auto& corners = route->corners();
        ASSERT_GE(corners.size(), 2u);
        EXPECT_LT(Vec3::Distance(corners.front(), ride.rider->transform().position()), 6) << "it starts at the rider";
        EXPECT_LT(Vec3::Distance(corners.back(), places[k]), 8) << "it ends at the destination";
        // Every metre of it lies on a street, none through a block.
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            for (float t = 0; t <= 1; t += 0.02f) {
                const Vec3 p = Vec3::Lerp(corners[i], corners[i + 1], t);
                ASSERT_FALSE(InsideABlock(p, City().sidewalkWidth)) << "delivery " << k << " crosses a block at " << p.x << ", " << p.z;
            }
    }
    // He rides off: the route follows him.
    ride.rider->transform().SetPosition({0, 0, -150});
    ride.Seconds(0.6);
    EXPECT_LT(Vec3::Distance(route->corners().front(), {0, 0, -150}), 3);
    route->StopRoute();
    EXPECT_TRUE(route->corners().empty());
}

} // namespace
} // namespace wc::test
