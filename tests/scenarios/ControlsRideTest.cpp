// Riding the "Game" scene's bike through the touch hub exactly as a player does: the mount and engine
// buttons' operations, the throttle and wheelie buttons, the joystick.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "scenarios/BikeHarness.h"
#include "support/PlayScript.h"

namespace wc {
namespace {

// Runs timed scripts, and one set of live rides, to check how hub input arrives at the bike. This
// helper puts the mount at 0.5 s and the engine button at 2.5 s ahead of the caller's steps, so
// those steps should come late enough for a seated rider and a running engine. Each trace step
// adds one sample to the series of every name it lists, and the tests index those series in time
// order. The control mode is passed beside the script as a setting.
Json Mounted(Json steps, double until) {
    Json all = Json::array({Json{{"at", 0.5}, {"call", "ThirdPersonController.EnterBike"}},
                            Json{{"at", 2.5}, {"call", "MobileController.ToggleEngineButton"}}});
    for (auto& s : steps) all.push_back(s);
    return Json{{"scene", "Game"}, {"seed", 1u}, {"dt", 1.0 / 60}, {"until", until}, {"steps", all}};
}

// One sample per name at time t. A name traced in three such steps gives a series of three, while
// one listed once has only index 0, whatever its time.
Json At(double t, std::initializer_list<const char*> names) {
    Json list = Json::array();
    for (const char* n : names) list.push_back(n);
    return Json{{"at", t}, {"trace", list}};
}

// Each stick position is held 0.2 s before it is sampled, and -0.29 and -0.3 sit on either side of
// the threshold, so a changed limit or comparison shows up at once.
TEST(ControlsRide, JoystickModeAsksForTheWheelieFromMinusPointThreeAndSteersTheBike) {
    // Joystick mode chosen in the settings (a fresh install plays with the arrow buttons).
    const test::ScriptRun run(Mounted(
        Json::array({Json{{"at", 5.0}, {"joystick", "MobileController.analog"}, {"x", 0}, {"y", -0.29}},
                     At(5.2, {"MotoController.wheelieInput", "MobileController.IsOnArrows"}),
                     Json{{"at", 5.5}, {"joystick", "MobileController.analog"}, {"x", 0}, {"y", -0.3}},
                     At(5.7, {"MotoController.wheelieInput"}),
                     Json{{"at", 6.0}, {"joystick", "MobileController.analog"}, {"x", 0.6}, {"y", 0}},
                     At(6.2, {"MotoController.customSteerAxis", "MotoController.customLeanAxis",
                              "MotoController.wheelieInput"})}),
        6.3), Json{{"ControllMode", 0}});
    const auto wheelie = run.Series("MotoController.wheelieInput");
    ASSERT_EQ(wheelie.size(), 3u);
    EXPECT_FALSE(wheelie[0].get<bool>()) << "-0.29 is still only steering";
    EXPECT_TRUE(wheelie[1].get<bool>()) << "-0.3 holds the wheelie";
    EXPECT_FALSE(wheelie[2].get<bool>());
    EXPECT_FALSE(run.Series("MobileController.IsOnArrows")[0].get<bool>());
    const float steer = run.Series("MotoController.customSteerAxis")[0].get<float>();
    const float lean = run.Series("MotoController.customLeanAxis")[0].get<float>();
    // Ten steps closing 30 % of the gap each bring the bars to 97 % of the stick in 0.2 s.
    EXPECT_GT(steer, 0.55f);
    // Worked through, 0.7 to the tenth power leaves 2.8 % of the gap: 0.6 × 0.972 is about 0.583,
    // above the lower bound and never past the stick itself.
    EXPECT_LE(steer, 0.6f);
    EXPECT_GT(lean, 0.3f);
    // The lean chases the bars and not the stick, so it is still behind them at this moment.
    EXPECT_LT(lean, steer) << "the lean follows the bars";
}

TEST(ControlsRide, ArrowModeSumsThePedalsAndTheClutchHoldsBackTheThrottle) {
    const test::ScriptRun run(
        Mounted(Json::array({Json{{"at", 5.0}, {"press", "MobileController.forward"}},
                             Json{{"at", 5.0}, {"press", "MobileController.wheelie"}},
                             At(5.1, {"MotoController.rawCustomAccelerationAxis", "MotoController.wheelieInput",
                                      "MobileController.IsOnArrows"}),
                             Json{{"at", 5.2}, {"press", "MobileController.Cluth"}},
                             At(5.3, {"MotoController.rawCustomAccelerationAxis"}),
                             Json{{"at", 5.4}, {"release", "MobileController.Cluth"}},
                             Json{{"at", 5.4}, {"release", "MobileController.wheelie"}},
                             At(5.5, {"MotoController.rawCustomAccelerationAxis", "MotoController.wheelieInput"}),
                             Json{{"every", 0.1}, {"at", 5.5}, {"trace", {"MotoController.speed"}}}}),
                7.0),
        Json{{"ControllMode", 1}});
    EXPECT_TRUE(run.Series("MobileController.IsOnArrows")[0].get<bool>());
    const auto raw = run.Series("MotoController.rawCustomAccelerationAxis");
    ASSERT_EQ(raw.size(), 3u);
    // Each button adds 2 to the axis, and the sum must not be clamped on the way to the bike.
    EXPECT_FLOAT_EQ(raw[0].get<float>(), 4) << "throttle and wheelie together, not limited";
    EXPECT_FLOAT_EQ(raw[1].get<float>(), 2) << "the clutch drops the throttle, the wheelie button still counts";
    // Clutch and wheelie are both released by 5.4 s, so this 2 is the throttle alone, while the 2
    // before it came from the wheelie button.
    EXPECT_FLOAT_EQ(raw[2].get<float>(), 2);
    const auto wheelie = run.Series("MotoController.wheelieInput");
    EXPECT_TRUE(wheelie[0].get<bool>());
    // The wheelie flag is traced only at 5.1 s and 5.5 s, so index 1 is after the release and not
    // the clutch sample.
    EXPECT_FALSE(wheelie[1].get<bool>());
    float fastest = 0;
    for (const Json& s : run.Series("MotoController.speed")) fastest = std::max(fastest, s.get<float>());
    EXPECT_GT(fastest, 0) << "the throttle button moves the bike";
}

// The button goes down 0.1 s after the mount call and is never released, so the bike has to ignore
// it while the rider climbs on and pick it up once he sits, without a new press.
TEST(ControlsRide, BikeInputsStayAloneUntilTheRiderSits) {
    // The throttle is held from the moment the mount begins; the climb-on takes over a second.
    const test::ScriptRun run(Json{
        {"scene", "Game"}, {"seed", 1u}, {"dt", 1.0 / 60}, {"until", 3.0},
        {"steps", Json::array({Json{{"at", 0.5}, {"call", "ThirdPersonController.EnterBike"}},
                               Json{{"at", 0.6}, {"press", "MobileController.forward"}},
                               Json{{"every", 0.1}, {"at", 0.7},
                                    {"trace", {"ThirdPersonController.inMoto",
                                               "MotoController.rawCustomAccelerationAxis"}}}})}});
    const auto seated = run.Series("ThirdPersonController.inMoto");
    const auto raw = run.Series("MotoController.rawCustomAccelerationAxis");
    bool sawSeated = false;
    // Both names are traced in the same step, so index i is the same moment in the two series.
    for (std::size_t i = 0; i < seated.size(); ++i) {
        if (!seated[i].get<bool>()) EXPECT_FLOAT_EQ(raw[i].get<float>(), 0) << "sample " << i;
        else sawSeated = true;
    }
    // Guards the loop: had he never sat down, each sample would only have been checked for zero.
    EXPECT_TRUE(sawSeated);
    EXPECT_FLOAT_EQ(raw.back().get<float>(), 2);
}

// A desktop player lets go of W or the pad's trigger and expects the throttle gone at once: the bike
// must see no throttle within 50 ms, in both control modes.
TEST(ControlsRide, AReleasedKeyOrTriggerReachesTheBikeWithinFiftyMilliseconds) {
    // Four combinations, each with a fresh ride, so no held input or bike speed carries over from
    // the one before.
    for (bool arrows : {false, true}) {
        for (bool pad : {false, true}) {
            test::BikeRide ride(0, arrows);
            ride.MountAndStart();
            // Set for both values, because the input state is shared by the rides: the keyboard
            // case of the second mode follows a pad case and must disconnect it.
            Input::SetGamepadConnected(pad);
            auto hold = [&](bool down) {
                if (pad) Input::InjectGamepadButton(GamepadButton::RightTrigger, down);
                else Input::InjectKey(KeyCode::W, down);
            };
            hold(true);
            ride.Seconds(1.5);
            // The throttle must be on first, or the release below would be met at once and measure
            // nothing.
            ASSERT_GT(ride.moto->rawCustomAccelerationAxis, 0) << (pad ? "trigger" : "W") << " held";
            hold(false);
            // Waits up to 1 s, well past the limit, so a late release reports its real delay and
            // one that never arrives gives a negative time.
            const double off = ride.Until([&] { return ride.moto->rawCustomAccelerationAxis <= 0; }, 1);
            EXPECT_GE(off, 0) << (arrows ? "arrows, " : "joystick, ") << (pad ? "trigger" : "W");
            EXPECT_LE(off, 0.05) << (arrows ? "arrows, " : "joystick, ") << (pad ? "trigger" : "W");
        }
    }
}

} // namespace
} // namespace wc
