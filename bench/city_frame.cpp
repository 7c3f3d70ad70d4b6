// The city: how long the "Game" scene takes to build (goal: under 300 ms), with the city's share; and a
// headless "Game" frame while riding with every police car chasing, against the physics step of the same
// world in the same run (goal: under 1 ms, and at most 1.3 times the step).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/PoliceCar.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "app/ScriptInput.h"
#include "content/City.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

constexpr float kStep = 0.02f;

// This thread's CPU time: on a busy machine wall time would count other work too.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec));
    }
};

// The physics step's own time: from the last behaviour's physics call to the system after the world.
class PhysicsEnd final : public SceneSystem {
public:
    explicit PhysicsEnd(Scene&) {}
    void FixedStep(float) override { total += Clock::now() - start; }
    Clock::time_point start;
    Clock::duration total{};
};
class PhysicsStart final : public Behaviour {
    WC_COMPONENT(PhysicsStart)
public:
    void FixedUpdate() override { end->start = Clock::now(); }
    PhysicsEnd* end = nullptr;
};
WC_REGISTER_COMPONENT(PhysicsStart)

struct BenchStore {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wc-bench-city-" + std::to_string(::getpid()));
    std::unique_ptr<Store> store;
    BenchStore() {
        std::filesystem::create_directories(dir);
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
    }
    ~BenchStore() {
        Runtime::Reset();
        Store::SetCurrent(nullptr);
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void Frames(int n) {
    for (int i = 0; i < n; ++i) Runtime::Frame(kStep);
}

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

// Up the avenue's west lanes at speed, and back to its south end when he gets to the north.
void KeepRiding(MotoController& moto, benchmark::State& state) {
    const Vec3 p = moto.transform().position();
    if (p.z < 400 && std::fabs(p.x + 5) < 4 && p.y > 0 && p.y < 2) return;
    state.PauseTiming();
    const float v = std::min(moto.rb->velocity().magnitude(), 25.0f);
    moto.transform().SetPositionAndRotation({-5, 0.4f, -400}, Quat::identity());
    for (RigidBody* b : {moto.rb.get(), moto.fWheelRb.get(), moto.rWheelRb.get()}) {
        b->SetVelocity({0, 0, v});
        b->SetAngularVelocity(Vec3::zero());
    }
    state.ResumeTiming();
}

void BM_RidingWithEveryPoliceCarChasing(benchmark::State& state) {
    BenchStore store;
    SceneManager::LoadScene("Game");
    Scene& scene = *SceneManager::activeScene();
    Frames(10);
    ThirdPersonController::instance->EnterBike();
    Frames(100);
    MobileController::instance->ToggleEngineButton();
    Frames(25);
    auto* moto = scene.FindObjectOfType<MotoController>();
    // He rides past each police car in turn, so they all give chase.
    for (PoliceCar* police : scene.FindObjectsOfType<PoliceCar>()) {
        moto->transform().SetPositionAndRotation(police->transform().position() + Vec3{0, 0.4f, 8}, Quat::identity());
        Frames(2);
    }
    moto->transform().SetPositionAndRotation({-5, 0.4f, -400}, Quat::identity());
    PressObject(MobileController::instance->forward->gameObject(), true);
    Frames(150);
    auto& end = scene.System<PhysicsEnd>();
    scene.CreateGameObject("PhysicsStart").AddComponent<PhysicsStart>()->end = &end;
    Frames(1);
    end.total = {};
    Clock::duration frames{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Runtime::Frame(kStep);
        frames += Clock::now() - t0;
        KeepRiding(*moto, state);
    }
    int chasing = 0;
    for (PoliceCar* police : scene.FindObjectsOfType<PoliceCar>()) chasing += police->chasing() ? 1 : 0;
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frames).count() / n;
    const double stepUs = std::chrono::duration<double, std::micro>(end.total).count() / n;
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = stepUs;
    state.counters["frame_per_physics"] = frameUs / stepUs;
    state.counters["police_chasing"] = chasing;
}
BENCHMARK(BM_RidingWithEveryPoliceCarChasing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace wc

BENCHMARK_MAIN();
