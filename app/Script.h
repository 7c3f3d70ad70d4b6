#pragma once
// A headless play script (or a recorded session): which scene, which seed, the frame time, how long,
// and timed steps. Parsing checks every step up front, so a broken script stops before it plays.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/DeviceClock.h"
#include "platform/core/Json.h"
#include "platform/math/Vec3.h"

namespace wc {

// Sane bounds: past them a script is a mistake (a period that never advances the clock, a run of years).
constexpr double kShortestFrameTime = 0.0001;  // s
constexpr double kLongestFrameTime = 0.5;      // s
constexpr double kShortestTracePeriod = 0.001; // s
constexpr double kLongestScript = 86400;       // s: a day of game time
constexpr float kFarthestTeleport = 100000;    // m from the origin, far past the city's edge
constexpr float kLargestScreen = 100000;       // pixels, for touch positions

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class StepKind { Call, Press, Release, Joystick, KeyDown, KeyUp, Touch, Trace, Screenshot, Teleport, Set };

struct ScriptStep {
    StepKind kind = StepKind::Call;
    int index = 0;             // position in the file, for messages
    double at = 0;
    double every = 0;          // trace steps: sample period (0 = once, at `at`)
    std::string name;          // call/press/release/joystick/set/teleport target, key name, screenshot file
    std::vector<std::string> names;  // trace names
    Json value;                // call arguments, set value
    float x = 0, y = 0;        // joystick deflection, touch position in pixels
    int touchId = 0;
    std::string touchPhase;
    Vec3 to;

    std::string Describe() const;  // "step 4 (press MobileController.wheelie)"
};

struct Script {
    std::string scene = "Game";
    std::uint32_t seed = 1;
    double dt = 1.0 / 60.0;
    double until = 10.0;
    std::optional<LocalTime> clock;
    std::vector<ScriptStep> steps;
    // Where its screenshots go: the folder of the script file (the working folder for a script from text).
    std::filesystem::path folder;
};

Script ParseScript(const Json& json, const std::string& source);
Script LoadScript(const std::string& path);
Json ScriptToJson(const Script& script);

} // namespace wc
