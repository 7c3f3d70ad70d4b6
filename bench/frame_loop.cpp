// The cost of the frame loop itself: a frame of 1,000 idle behaviours (goal: under 50 µs).
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"

namespace wc {
namespace {

// Builds a scene of as many Idle objects as the benchmark argument asks for, then times whole
// frames of a sixtieth of a second. The scene is loaded before the timed loop and reset after it,
// so neither is counted.
class Idle : public Behaviour {
    WC_COMPONENT(Idle)
public:
    // DoNotOptimize gives the empty body a visible effect, so the compiler can't drop it.
    void Update() override { benchmark::DoNotOptimize(this); }
    void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    SceneManager::Register("BenchIdle", [n = state.range(0)](SceneBuilder& b) {
        b.Step([n](Scene& s) {
            for (int i = 0; i < n; ++i) s.CreateGameObject("Idle").AddComponent<Idle>();
        });
    });
    SceneManager::LoadScene("BenchIdle");
    for (auto _ : state) Runtime::Frame(1.0 / 60.0);
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wc

BENCHMARK_MAIN();
