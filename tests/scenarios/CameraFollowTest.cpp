// The game camera in the "Game" scene: it frames the rider, then the bike's "BikeRoot" once he mounts;
// a drag swings the orbit, and 2.8 s after the finger lifts the view settles back behind the bike.
#include <gtest/gtest.h>

#include <cmath>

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

// A thumb held on the throttle is no camera drag: riding through a turn with the throttle held, the
// follow view still settles behind the bike; and a second finger dragging on open screen still swings
// the orbit while the thumb stays on the throttle.
Json TouchAt(double at, int finger, const char* phase, float x, float y) {
    return Json{{"at", at}, {"touch", {{"id", finger}, {"phase", phase}, {"x", x}, {"y", y}}}};
}
constexpr float kThrottleX = 1170, kThrottleY = 140;  // "ACELERAR", bottom right
constexpr float kRightX = 285, kRightY = 120;         // the right arrow, bottom left

TEST(CameraFollow, WithTheThrottleHeldTheViewSettlesBehindTheBikeThroughATurn) {
    const test::ScriptRun run(Json{
        {"scene", "Game"}, {"seed", 1u}, {"dt", 1.0 / 60}, {"until", 10.5},
        {"steps", Json::array({
            Json{{"at", 0.5}, {"call", "ThirdPersonController.EnterBike"}},
            Json{{"at", 2.5}, {"call", "MobileController.ToggleEngineButton"}},
            TouchAt(4.0, 0, "began", kThrottleX, kThrottleY),
            TouchAt(6.0, 1, "began", kRightX, kRightY),
            TouchAt(6.6, 1, "ended", kRightX, kRightY),
            Json{{"at", 10.0}, {"trace", {"BikeCamera.position", "MotoController.position", "MotoController.eulerAngles"}}},
            TouchAt(10.2, 0, "ended", kThrottleX, kThrottleY)})}});
    const Vec3 cam = V(run.Series("BikeCamera.position").at(0));
    const Vec3 bike = V(run.Series("MotoController.position").at(0));
    const float yaw = V(run.Series("MotoController.eulerAngles").at(0)).y;
    ASSERT_GT(std::fabs(yaw > 180 ? yaw - 360 : yaw), 20) << "the bike never turned";
    const float radians = yaw * 3.14159265f / 180;
    const Vec3 forward{std::sin(radians), 0, std::cos(radians)};
    const Vec3 offset = Vec3{cam.x - bike.x, 0, cam.z - bike.z}.normalized();
    EXPECT_LT(Vec3::Dot(offset, forward), -0.95f) << "the camera is not behind the bike: yaw " << yaw;
}

TEST(CameraFollow, WithTheThrottleHeldASecondFingerStillSwingsTheOrbit) {
    const test::ScriptRun run(Json{
        {"scene", "Game"}, {"seed", 1u}, {"dt", 1.0 / 60}, {"until", 6.5},
        {"steps", Json::array({
            Json{{"at", 0.5}, {"call", "ThirdPersonController.EnterBike"}},
            Json{{"at", 2.5}, {"call", "MobileController.ToggleEngineButton"}},
            TouchAt(4.0, 0, "began", kThrottleX, kThrottleY),
            TouchAt(5.0, 1, "began", 640, 500),
            TouchAt(5.2, 1, "moved", 900, 500),
            TouchAt(5.4, 1, "ended", 900, 500),
            Json{{"at", 6.2}, {"trace", {"BikeCamera.position", "MotoController.position"}}},
            TouchAt(6.3, 0, "ended", kThrottleX, kThrottleY)})}});
    const Vec3 swung = V(run.Series("BikeCamera.position").at(0)) - V(run.Series("MotoController.position").at(0));
    // A 260 px drag right turns the orbit 31 degrees, to the bike's left.
    EXPECT_LT(swung.x, -2.0f) << "the drag did not turn the view";
}

} // namespace
} // namespace wc
