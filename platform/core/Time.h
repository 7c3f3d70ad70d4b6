#pragma once
// Game time. Inside a physics step, deltaTime is the step time, so smoothing code reads one value.
#include <cstdint>

namespace wc {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();               // game time, scaled
    static double unscaledTime();       // real time since start; headless runs advance it by the fixed frame time
    static float timeScale();
    // 0 freezes game time and the physics step; real-time waits run on.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();

private:
    friend class Runtime;
    struct State {
        double time = 0, unscaledTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

} // namespace wc
