// Building the "MainMenu" scene: the garage room, a display copy of every catalogue bike, the garage's
// screens and the advert layer (goal: under 150 ms). The bike templates are built once per process, so
// the first build (a cold start) is measured apart from a return from the city.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

struct BenchStore {
    BenchStore() {
        dir = std::filesystem::temp_directory_path() / ("wc-bench-menu-" + std::to_string(::getpid()));
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
    }
    ~BenchStore() {
        Store::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Store> store;
};

void BM_MainMenuBuildCold(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) {
        state.PauseTiming();
        Runtime::Reset();
        TemplateLibrary::Clear();
        state.ResumeTiming();
        SceneManager::LoadScene("MainMenu");
    }
    Runtime::Reset();
}
BENCHMARK(BM_MainMenuBuildCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MainMenuBuildReturn(benchmark::State& state) {
    BenchStore store;
    SceneManager::LoadScene("MainMenu");
    for (auto _ : state) {
        state.PauseTiming();
        Runtime::Reset();
        state.ResumeTiming();
        SceneManager::LoadScene("MainMenu");
    }
    Runtime::Reset();
}
BENCHMARK(BM_MainMenuBuildReturn)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace wc

BENCHMARK_MAIN();
