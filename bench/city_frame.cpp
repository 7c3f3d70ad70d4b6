// The city: how long the "Game" scene takes to build (goal: under 300 ms), split into the city's
// geometry and its navigation mesh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "content/City.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

struct BenchStore {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wc-bench-city-" + std::to_string(::getpid()));
    std::unique_ptr<Store> store;
    BenchStore() {
        std::filesystem::create_directories(dir);
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
    }
    ~BenchStore() {
        Store::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_GameSceneBuild(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) {
        SceneManager::LoadScene("Game");
        state.PauseTiming();
        Runtime::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CityBuild(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene("Bench");
        BuildCity(scene);
    }
}
BENCHMARK(BM_CityBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace wc

BENCHMARK_MAIN();
