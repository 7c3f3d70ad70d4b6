// What one durable write to the saved state costs: the wheelie pay-out writes "Money" mid-ride, so a
// write has to stay far below a frame (goal: under 200 us).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed with it.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "wc-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store_ = wc::Store::Open(dir_ / "state.db");
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    wc::Store& operator*() const { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<wc::Store> store_;
};

void BM_StoreSetInt(benchmark::State& state) {
    const ScratchStore store;
    int money = 8000;
    for (auto _ : state) (*store).SetInt("Money", ++money);
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreSetString(benchmark::State& state) {
    const ScratchStore store;
    int channel = 0;
    for (auto _ : state) (*store).SetString("3_ColorPrimary", "255,128," + std::to_string(++channel % 256));
}
BENCHMARK(BM_StoreSetString);

// The read-modify-write of a pay-out, as the game does it.
void BM_StoreAddMoney(benchmark::State& state) {
    const ScratchStore store;
    for (auto _ : state) (*store).SetInt("Money", (*store).GetInt("Money") + 12);
}
BENCHMARK(BM_StoreAddMoney);

// Save syncs to the device; the game calls it after settings and customisations, not every frame.
void BM_StoreSetIntAndSave(benchmark::State& state) {
    const ScratchStore store;
    int count = 0;
    for (auto _ : state) {
        (*store).SetInt("PlayClickCount", ++count % 5);
        (*store).Save();
    }
}
BENCHMARK(BM_StoreSetIntAndSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
