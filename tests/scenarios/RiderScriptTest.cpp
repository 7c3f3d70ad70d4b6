// The rider in the "Game" scene, played from scripts as a bug report would be: the joystick walks and
// sprints him, the enter button seats him on the bike beside the spawn point, the exit button puts him
// back on his feet, and the car beside the spawn is entered and left.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Json.h"
#include "support/PlayScript.h"

namespace wc::test {
namespace {

// Height, at index 1, is left out, so settling onto the ground does not count as distance walked.
float Distance(const Json& a, const Json& b) {
    const float dx = a[0].get<float>() - b[0].get<float>();
    const float dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

TEST(RiderScript, JoystickWalksThenSprintsPastSevenTenths) {
    // Steps take effect by their "at" time and not by their place in the list: the push at 3.0 is
    // written before the trace at 1.5. No step lets go of the stick, so the first push lasts until
    // the second replaces it.
    const Json script = Json::parse(R"({
      "scene": "Game", "seed": 1, "dt": 0.0166667, "until": 6.2,
      "steps": [
        { "at": 0.5, "joystick": "MobileController.analog", "x": -0.7, "y": 0 },
        { "at": 3.0, "joystick": "MobileController.analog", "x": -0.75, "y": 0 },
        { "at": 1.5, "trace": ["ThirdPersonController.position"] },
        { "at": 2.5, "trace": ["ThirdPersonController.position"] },
        { "at": 5.0, "trace": ["ThirdPersonController.position"] },
        { "at": 6.0, "trace": ["ThirdPersonController.position"] } ] })");
    ScriptRun run(script);
    const auto p = run.Series("ThirdPersonController.position");
    // The checks below index up to 3, so a missing trace has to stop the test here.
    ASSERT_EQ(p.size(), 4u);
    // The traces at 1.5 and 2.5 are one second apart, so the distance in metres is also the speed.
    // The first comes a second after the push, which leaves him time to reach it.
    EXPECT_NEAR(Distance(p[0], p[1]), 5.0f, 0.1f);
    EXPECT_NEAR(Distance(p[2], p[3]), 8.5f, 0.1f);
    EXPECT_NEAR(p[3][1].get<float>(), 0.05f, 0.1f) << "on the ground";
}

TEST(RiderScript, EnterAndExitTheBikeAndTheCarThroughTheirButtons) {
    // Boarding begins at 0.6. The trace at 1.8 must still find him climbing and the one at 2.0
    // must find him seated, so the climb has to end between 1.2 and 1.4 s after the call.
    const Json script = Json::parse(R"({
      "scene": "Game", "seed": 1, "dt": 0.0166667, "until": 16,
      "steps": [
        { "at": 0.5, "trace": ["ThirdPersonController.nearestMoto"] },
        { "at": 0.6, "call": "ThirdPersonController.EnterBike" },
        { "at": 1.8, "trace": ["ThirdPersonController.inMoto"] },
        { "at": 2.0, "trace": ["ThirdPersonController.inMoto", "MobileController.speedoMeter.text"] },
        { "at": 3.5, "call": "ThirdPersonController.ExitBike" },
        { "at": 4.0, "trace": ["ThirdPersonController.inMoto", "ThirdPersonController.motoIn"] },
        { "at": 4.2, "teleport": "ThirdPersonController", "to": [5.6, 0.1, 6.2] },
        { "at": 4.6, "trace": ["ThirdPersonController.nearestCar"] },
        { "at": 4.7, "call": "ThirdPersonController.EnterCar" },
        { "at": 7.0, "trace": ["ThirdPersonController.inCarro", "ThirdPersonController.leftHandWeight",
                               "MobileController.speedoMeter.text"] },
        { "at": 8.0, "call": "ThirdPersonController.ExitCar" },
        { "at": 8.5, "trace": ["ThirdPersonController.inCarro", "ThirdPersonController.carIn"] } ] })");
    ScriptRun run(script);
    EXPECT_FALSE(run.Series("ThirdPersonController.nearestMoto").at(0).is_null()) << "the bike beside the spawn is in reach";
    const auto inMoto = run.Series("ThirdPersonController.inMoto");
    ASSERT_EQ(inMoto.size(), 3u);
    EXPECT_EQ(inMoto[0], false) << "still climbing on";
    EXPECT_EQ(inMoto[1], true);
    EXPECT_EQ(inMoto[2], false);
    // The speedometer is traced in two steps that feed one series: entry 0 is from 2.0 on the
    // bike, entry 1 from 7.0 in the car.
    EXPECT_EQ(run.Series("MobileController.speedoMeter.text").at(0), "0 (N)");
    // Getting off must drop the reference to the bike as well as clear the flag.
    EXPECT_TRUE(run.Series("ThirdPersonController.motoIn").at(0).is_null());
    EXPECT_FALSE(run.Series("ThirdPersonController.nearestCar").at(0).is_null());
    EXPECT_EQ(run.Series("ThirdPersonController.inCarro").at(0), true);
    EXPECT_EQ(run.Series("ThirdPersonController.leftHandWeight").at(0), 1);
    EXPECT_EQ(run.Series("MobileController.speedoMeter.text").at(1), "0 (N)");
    EXPECT_EQ(run.Series("ThirdPersonController.inCarro").at(1), false);
    EXPECT_TRUE(run.Series("ThirdPersonController.carIn").at(0).is_null());
}

} // namespace
} // namespace wc::test
