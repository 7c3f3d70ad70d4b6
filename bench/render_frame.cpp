// Frame time of the test track and of the city scene in a 1280 x 720 window (under Xvfb on a machine
// without a display) against an empty frame in the same run, with the draw calls and triangles of each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/store/Store.h"
#include "platform/window/Window.h"

namespace wc {
namespace {

void EmptyScene(SceneBuilder& b) {
    b.Step([](Scene& s) { s.CreateGameObject("Main Camera").AddComponent<Camera>(); });
}
WC_REGISTER_SCENE("BenchEmpty", EmptyScene)

void RunFrames(benchmark::State& state, const std::string& sceneName, bool shadows) {
    Runtime::Reset();
    // The scenes read the saved state (the selected bike): give them a fresh one of their own.
    const auto dir = std::filesystem::temp_directory_path() / "wc-bench-render";
    std::filesystem::remove_all(dir);
    auto store = Store::Open(dir / "state.db");
    Store::SetCurrent(store.get());
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(WindowOptions{1280, 720, "bench", false, false, false});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SceneManager::LoadScene(sceneName);
    QualitySettings::Reset();
    QualitySettings::SetShadows(shadows ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    QualitySettings::SetShadowResolution(ShadowResolution::Low);
    QualitySettings::SetShadowDistance(18);
    Scene* scene = SceneManager::activeScene();
    for (int i = 0; i < 3; ++i) {  // uploads and batching happen in the first frames
        Runtime::Frame(1.0 / 60);
        window->Render(scene);
    }
    for (auto _ : state) {
        window->PollEvents();
        Runtime::Frame(1.0 / 60);
        window->Render(scene);
        window->renderer().Finish();
    }
    state.counters["draw_calls"] = window->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(window->stats().triangles);
    state.counters["static_batches"] = window->stats().staticBatches;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    window.reset();
    Runtime::Reset();
    Store::SetCurrent(nullptr);
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, "BenchEmpty", false); }
// Argument: 1 with the low shadow setting the graphics menu starts with, 0 with shadows off.
void BM_TestTrackFrame(benchmark::State& state) { RunFrames(state, "TestTrack", state.range(0) != 0); }
void BM_GameFrame(benchmark::State& state) { RunFrames(state, "Game", state.range(0) != 0); }

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TestTrackFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GameFrame)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
} // namespace wc

BENCHMARK_MAIN();
