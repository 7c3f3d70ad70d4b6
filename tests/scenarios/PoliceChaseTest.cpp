// The police as a rider meets them in the city: a parked car starts its chase below 15 m and follows
// him along the streets round two corners; boxed in and left far behind it gives up and vanishes, and
// comes back when he returns. Each step writes its line in the log.
#include <gtest/gtest.h>

#include "Scripts/PoliceCar.h"
#include "Scripts/PoliceLights.h"
#include "platform/ai/MinimapBlip.h"
#include "platform/ai/VehicleAI.h"
#include "platform/ai/VehiclePathfinder.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "scenarios/BikeHarness.h"
#include "scenarios/CityHarness.h"

namespace wc::test {
namespace {

class PoliceChaseTest : public ::testing::Test {
protected:
    BikeRide ride{0, true, "Game"};
    LogCapture log;

    PoliceCar& Car(const std::string& name) {
        GameObject* g = ride.scene->Find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g->GetComponent<PoliceCar>();
    }
    Transform& Rider() { return ride.rider->transform(); }
    float Distance(PoliceCar& car) { return Vec3::Distance(car.transform().position(), Rider().position()); }
    // A rider on foot, moved by hand along `path` at `speed` m/s; the test's frames follow him.
    void Walk(const std::vector<Vec3>& path, float speed, const std::function<void()>& each) {
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            const float length = Vec3::Distance(path[k], path[k + 1]);
            const int frames = static_cast<int>(length / speed / kFrame);
            for (int f = 1; f <= frames; ++f) {
                Rider().SetPosition(Vec3::Lerp(path[k], path[k + 1], static_cast<float>(f) / frames));
                ride.Frames(1);
                each();
            }
        }
    }
};

TEST_F(PoliceChaseTest, StartsBelowFifteenMetresAndNotAtFifteen) {
    PoliceCar& car = Car("PoliceCar1");
    const Vec3 at = car.transform().position();
    Rider().SetPosition({at.x, 0, at.z + 15.1f});
    ride.Frames(3);
    ASSERT_GE(Distance(car), 15.0f);
    EXPECT_FALSE(car.chasing());
    Rider().SetPosition({at.x, 0, at.z + 14.9f});
    ride.Frames(2);
    EXPECT_TRUE(car.chasing());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PoliceCar1 começou a perseguir o player!"));
    EXPECT_TRUE(car.GetComponent<PoliceLights>()->showing()) << "lights, siren and blip come on with the chase";
    EXPECT_TRUE(car.GetComponent<MinimapBlip>()->enabled());
}

TEST_F(PoliceChaseTest, FollowsTheRiderAlongTheStreetsRoundTwoCorners) {
    PoliceCar& car = Car("PoliceCar1");  // parked on the street at x = -180, facing north
    // North up the street, east along the avenue, north again: he walks at a brisk 7 m/s.
    const std::vector<Vec3> path = {{-179, 0, -47}, {-179, 0, 2}, {-92, 0, 2}, {-92, 0, 75}};
    bool cut = false, pastFirst = false, pastSecond = false;
    float farthest = 0;
    Walk(path, 7, [&] {
        const Vec3 p = car.transform().position();
        if (InsideABlock(p, City().sidewalkWidth)) cut = true;
        if (p.z > -10 && p.x > -160) pastFirst = true;
        if (pastFirst && p.z > 20) pastSecond = true;
        farthest = std::max(farthest, Distance(car));
    });
    ride.Seconds(6, [&] {
        if (InsideABlock(car.transform().position(), City().sidewalkWidth)) cut = true;
    });
    EXPECT_TRUE(car.chasing());
    EXPECT_FALSE(cut) << "the car's way never went through a block";
    EXPECT_TRUE(pastFirst) << "it turned into the avenue";
    EXPECT_TRUE(pastSecond) << "and up the next street";
    EXPECT_LT(Distance(car), 15) << "it caught up once he stopped (at most " << farthest << " m behind on the way)";
}

TEST_F(PoliceChaseTest, BoxedInAndLeftBehindItVanishesThenReturnsWhenHeComesBack) {
    PoliceCar& car = Car("PoliceCar2");
    const Vec3 at = car.transform().position();
    // Walls a centimetre off its body on all four sides: it cannot move, whatever it tries.
    std::vector<GameObject*> cage;
    for (Vec3 offset : {Vec3{0, 1, 2.09f}, Vec3{0, 1, -2.09f}, Vec3{0.99f, 1, 0}, Vec3{-0.99f, 1, 0}}) {
        GameObject& wall = ride.scene->CreateGameObject("Cage");
        wall.transform().SetPosition(at + offset);
        wall.AddComponent<BoxCollider>()->SetSize(std::abs(offset.z) > 0 ? Vec3{3, 2, 0.3f} : Vec3{0.3f, 2, 5});
        cage.push_back(&wall);
    }
    Rider().SetPosition(at + Vec3{-8, 0, 8});
    ride.Frames(2);
    ASSERT_TRUE(car.chasing());
    Rider().SetPosition(at + Vec3{-4, 0, 75});
    ASSERT_GT(Distance(car), 60);
    // A chase lasts while it stands for less than 5 s.
    ride.Seconds(4.8);
    EXPECT_TRUE(car.gameObject().activeSelf());
    EXPECT_GT(car.stoppedSeconds(), 4.0f);
    EXPECT_GT(ride.Until([&] { return !car.gameObject().activeSelf(); }, 1.5), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PoliceCar2 desistiu da perseguição."));
    EXPECT_FALSE(car.chasing());
    const Vec3 vanishedAt = car.transform().position();
    EXPECT_LT(Vec3::Distance(vanishedAt, at), 1) << "it vanished where it stood";

    for (GameObject* wall : cage) ride.scene->Destroy(*wall);
    Rider().SetPosition(vanishedAt + Vec3{-6, 0, 21});
    ride.Frames(30);
    EXPECT_FALSE(car.gameObject().activeSelf()) << "20 m or more away it stays away";
    Rider().SetPosition(vanishedAt + Vec3{-6, 0, 18.5f});
    ride.Frames(2);
    EXPECT_TRUE(car.gameObject().activeSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PoliceCar2 foi reativada no mapa."));
    EXPECT_FALSE(car.chasing()) << "back, parked, until he comes within 15 m";
    Rider().SetPosition(vanishedAt + Vec3{-6, 0, 12});
    ride.Frames(2);
    EXPECT_TRUE(car.chasing());
}

TEST_F(PoliceChaseTest, AnAIWithoutPathFindingLogsAndStaysPut) {
    PoliceCar& car = Car("PoliceCar3");
    ride.scene->Destroy(*car.GetComponent<VehiclePathfinder>());
    // A fresh start, so the AI looks for its path finding again and finds none.
    car.GetComponent<VehicleAI>()->Start();
    const Vec3 at = car.transform().position();
    Rider().SetPosition(at + Vec3{0, 0, 10});
    ride.Seconds(2);
    EXPECT_TRUE(car.chasing()) << "the chase state still follows the distances";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VehiclePathfinder"));
    EXPECT_LT(Vec3::Distance(car.transform().position(), at), 0.5f);
}

} // namespace
} // namespace wc::test
