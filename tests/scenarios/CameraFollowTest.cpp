// The game camera in the "Game" scene: it frames the rider, then the bike's "BikeRoot" once he mounts;
// a drag swings the orbit, and 2.8 s after the finger lifts the view settles back behind the bike.
#include <gtest/gtest.h>

#include "platform/math/Vec3.h"
#include "support/PlayScript.h"

namespace wc {
namespace {

Vec3 V(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

TEST(CameraFollow, OrbitSwingsWithTheDragThenFallsBackBehindTheBike) {
    const test::ScriptRun run(Json{
        {"scene", "Game"}, {"seed", 1u}, {"dt", 1.0 / 60}, {"until", 7.0},
        {"steps", Json::array({
            Json{{"at", 0.0}, {"trace", {"BikeCamera.target"}}},
            Json{{"at", 0.5}, {"call", "ThirdPersonController.EnterBike"}},
            Json{{"at", 2.0}, {"touch", {{"id", 0}, {"phase", "began"}, {"x", 640}, {"y", 500}}}},
            Json{{"at", 2.2}, {"touch", {{"id", 0}, {"phase", "moved"}, {"x", 900}, {"y", 500}}}},
            Json{{"at", 2.4}, {"touch", {{"id", 0}, {"phase", "ended"}, {"x", 900}, {"y", 500}}}},
            Json{{"at", 1.9}, {"trace", {"BikeCamera.position", "BikeCamera.target", "MotoController.position"}}},
            Json{{"at", 5.0}, {"trace", {"BikeCamera.position"}}},
            Json{{"at", 6.5}, {"trace", {"BikeCamera.position", "MotoController.position"}}}})}});
    const auto targets = run.Series("BikeCamera.target");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "Rider");
    EXPECT_NE(targets[1].get<std::string>().find("/BikeRoot"), std::string::npos);

    const auto cam = run.Series("BikeCamera.position");
    const auto bike = run.Series("MotoController.position");
    ASSERT_EQ(cam.size(), 3u);
    const Vec3 before = V(cam[0]) - V(bike[0]);
    const Vec3 swung = V(cam[1]) - V(bike[0]);
    const Vec3 settled = V(cam[2]) - V(bike[1]);
    EXPECT_LT(std::fabs(before.x), 0.5f) << "behind the bike before the drag";
    // A 260 px drag right turns the orbit 31° (1.2 × 26°), swinging the camera to the bike's left.
    EXPECT_LT(swung.x, -2.0f) << "2.6 s after the lift the orbit still holds";
    EXPECT_LT(std::fabs(settled.x), 0.5f) << "the follow view is back behind the bike";
    EXPECT_LT(settled.z, -3.0f);
    EXPECT_GT(settled.y, 1.0f) << "the follow view looks down at 20°";
}

} // namespace
} // namespace wc
