// The vehicle AI at the wheel of a city car: across town to a destination 300 m away in about the time
// the car needs flat out on a straight of the same length, and out of a dead end by backing up.
#include <gtest/gtest.h>

#include "Scripts/PoliceCar.h"
#include "Scripts/VehicleController.h"
#include "platform/ai/NavMesh.h"
#include "platform/ai/VehicleAI.h"
#include "platform/physics/BoxCollider.h"
#include "scenarios/BikeHarness.h"
#include "scenarios/CityHarness.h"

namespace wc::test {
namespace {

class VehicleAiTest : public ::testing::Test {
protected:
    BikeRide ride{0, true, "Game"};

    // A police car with its chase switched off: only its AI drives it.
    VehicleAI& Driver(const std::string& name) {
        GameObject* g = ride.scene->Find(name);
        EXPECT_NE(g, nullptr);
        g->GetComponent<PoliceCar>()->SetEnabled(false);
        return *g->GetComponent<VehicleAI>();
    }
    static float Length(const std::vector<Vec3>& route) {
        float sum = 0;
        for (std::size_t i = 0; i + 1 < route.size(); ++i) sum += Vec3::Distance(route[i], route[i + 1]);
        return sum;
    }
};

TEST_F(VehicleAiTest, CrossesTownToADestinationInAboutTheTimeTheCarCanDo) {
    VehicleAI& ai = Driver("PoliceCar3");  // on the street at z = -180, facing east
    const Vec3 destination{-92, 0, 105};    // up the next street to the north, round one corner
    std::vector<Vec3> route;
    ASSERT_TRUE(ride.scene->FindSystem<NavMesh>()->FindPath(ai.transform().position(), destination, route));
    const float length = Length(route);
    ASSERT_GT(length, 290);
    EXPECT_LT(length, 330) << "the shortest way: along the street and up the next, not round the block";

    // The same car flat out along a straight avenue, from rest, for the same distance.
    GameObject& flatOut = *ride.scene->Find("PoliceCar4");
    flatOut.GetComponent<PoliceCar>()->SetEnabled(false);
    flatOut.GetComponent<VehicleAI>()->SetEnabled(false);
    auto* straight = flatOut.GetComponent<VehicleController>();
    // Down the middle of the avenue, clear of the cars parked at its kerbs.
    const Vec3 start{-6, 0.15f, -330};
    flatOut.transform().SetPositionAndRotation(start, Quat::identity());
    double straightTime = -1;

    ai.SwitchMode(VehicleAIMode::DriveToDestination);
    bool offStreet = false;
    double aiTime = -1;
    ride.Until([&] { return aiTime > 0 && straightTime > 0; }, 60, [&] {
        ai.DriveToDestination(destination);
        // A driver's light hands hold it on its line.
        const Transform& t = flatOut.transform();
        straight->ProvideInputs(1, std::clamp((start.x - t.position().x) * 0.15f - t.forward().x * 2, -1.0f, 1.0f), 0);
        if (straightTime < 0 && Vec3::Distance(flatOut.transform().position(), start) >= length) straightTime = ride.now();
        if (aiTime < 0 && Vec3::Distance(ai.transform().position(), destination) < 6) aiTime = ride.now();
        if (InsideABlock(ai.transform().position(), City().sidewalkWidth)) offStreet = true;
    });
    ASSERT_GT(aiTime, 0) << "the AI never arrived";
    ASSERT_GT(straightTime, 0);
    EXPECT_FALSE(offStreet);
    // Braking for the corner and for the stop costs it a little against a run that never slows.
    EXPECT_LT(aiTime, straightTime * 1.3) << "AI " << aiTime << " s, flat out " << straightTime << " s for " << length << " m";
    RecordProperty("aiSeconds", std::to_string(aiTime));
    RecordProperty("flatOutSeconds", std::to_string(straightTime));
    // And it stops there.
    ride.Seconds(3, [&] { ai.DriveToDestination(destination); });
    EXPECT_LT(ai.vehicleRigidBody->velocity().magnitude(), 1.0f);
    EXPECT_LT(Vec3::Distance(ai.transform().position(), destination), 8);
}

TEST_F(VehicleAiTest, BacksOutOfADeadEnd) {
    VehicleAI& ai = Driver("PoliceCar5");  // on the street at x = 360, facing north
    const Vec3 at = ai.transform().position();
    // A wall across the street just ahead; the destination lies behind.
    GameObject& wall = ride.scene->CreateGameObject("DeadEnd");
    wall.transform().SetPosition(at + Vec3{-2, 1.5f, 4.5f});
    wall.AddComponent<BoxCollider>()->SetSize({16, 3, 1});
    const Vec3 destination = at + Vec3{-3, 0, -70};
    bool reversed = false;
    const double t = ride.Until([&] { return Vec3::Distance(ai.transform().position(), destination) < 6; }, 40, [&] {
        ai.DriveToDestination(destination);
        if (ai.isReversing()) reversed = true;
    });
    EXPECT_GT(t, 0) << "it never got out";
    EXPECT_TRUE(reversed);
}

} // namespace
} // namespace wc::test
