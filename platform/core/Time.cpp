#include "platform/core/Time.h"

namespace wc {

// The physics step is fixed so that the bike handles the same at any frame rate.
constexpr float kFixedDeltaTime = 0.02f;

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() { return state().inFixedStep ? kFixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return kFixedDeltaTime; }
double Time::time() { return state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

} // namespace wc
