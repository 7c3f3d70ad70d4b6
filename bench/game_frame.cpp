// A headless "Game" frame while riding, against the physics step of the same world in the same run (goal:
// the frame at most 1.3 times its step), and how the frame grows as parked cars, parked bikes or driving
// cars join the world (goal: each parked vehicle at most 5 % of the one-car frame, the same for the 32nd
// as for the first; 8 driving cars less than twice the frame without them).
//
// Every frame here is one physics step long, so a frame is its step plus everything else it does.
// For instruction counts, run one benchmark under callgrind and compare the inclusive counts of
// wc::Runtime::Frame and wc::PhysicsWorld::FixedStep inside wc::(anonymous namespace)::PlayFrames;
// WC_BENCH_FRAMES=N plays exactly N frames a run instead of a second's worth, so that two builds'
// counts cover the same frames.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "app/ScriptInput.h"
#include "content/BikeCatalogue.h"
#include "content/CarTemplate.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

// This thread's CPU time: on a machine busy with other work, wall time would count their share too.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec));
    }
};
constexpr float kStep = 0.02f;

// Marks where the physics step of a frame starts: behaviours step in creation order, and this one is made
// last, so its FixedUpdate runs just before the scene's systems.
class StepStartProbe final : public Behaviour {
    WC_COMPONENT(StepStartProbe)
public:
    Clock::time_point* start = nullptr;
    void FixedUpdate() override { *start = Clock::now(); }
};
WC_REGISTER_COMPONENT(StepStartProbe)

// Adds up the physics step: systems step in creation order, and this one comes after the physics world.
class StepEndProbe final : public SceneSystem {
public:
    explicit StepEndProbe(Scene&) {}
    Clock::time_point start;
    Clock::duration total{};
    void FixedStep(float) override { total += Clock::now() - start; }
};

enum class Extra { None, ParkedCars, ParkedBikes, DrivingCars };

// The Game scene with the rider on the bike, engine running, throttle held, plus `count` extra vehicles.
struct Ride {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wc-bench-game-" + std::to_string(::getpid()));
    std::unique_ptr<Store> store;
    Scene* scene = nullptr;
    MotoController* moto = nullptr;
    StepEndProbe* probe = nullptr;

    Ride(Extra extra, int count) {
        std::filesystem::create_directories(dir);
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
        Runtime::Reset();
        SceneManager::LoadScene("Game");
        scene = SceneManager::activeScene();
        Frames(10);
        ThirdPersonController::instance->EnterBike();
        Frames(100);
        moto = ThirdPersonController::instance->motoIn.get();
        MobileController::instance->ToggleEngineButton();
        Frames(25);
        PressObject(MobileController::instance->forward->gameObject(), true);
        for (int i = 0; i < count; ++i) Add(extra, i);
        // Long enough for parked vehicles to settle (and fall asleep where they can), drivers to get going.
        Frames(250);
        scene->System<PhysicsWorld>();
        probe = &scene->System<StepEndProbe>();
        scene->CreateGameObject("StepStartProbe").AddComponent<StepStartProbe>()->start = &probe->start;
    }
    ~Ride() {
        Runtime::Reset();
        Store::SetCurrent(nullptr);
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The bike rides the avenue (x = 0) from z = -30 to 120; parked vehicles stand in a row down the middle
    // of the cross street at z = 90; drivers go up the avenue in two lanes from z = 130, and each goes
    // back to the start of its lane at its speed when it nears the city's edge.
    void Add(Extra extra, int i) {
        const Vec3 parked{20.0f + 7.0f * static_cast<float>(i), 0.05f, 90};
        switch (extra) {
        case Extra::None: break;
        case Extra::ParkedCars: SpawnCar(*scene, parked + Vec3{0, 0.1f, 0}, Quat::Euler(0, 90, 0)); break;
        case Extra::ParkedBikes: SpawnBike(*scene, BikeTemplateNames().front(), parked, Quat::Euler(0, 90, 0)); break;
        case Extra::DrivingCars: {
            const Vec3 at{i % 2 == 0 ? -4.0f : 4.0f, 0.15f, 130.0f + 9.0f * static_cast<float>(i)};
            auto* car = SpawnCar(*scene, at, Quat::identity()).GetComponent<VehicleController>();
            car->isAI = true;
            car->ProvideInputs(0.3f, 0, 0);
            drivers.push_back(car);
            break;
        }
        }
    }

    // The bike rides up the straight; near the ground's edge it goes back to the start at its speed.
    void KeepOnTheGround(benchmark::State& state) {
        const Vec3 p = moto->transform().position();
        if (p.z < 120 && std::fabs(p.x) < 5 && p.y > 0 && p.y < 2) return;
        state.PauseTiming();
        const float v = std::min(moto->rb->velocity().magnitude(), 25.0f);
        const float h = moto->transform().position().y;
        moto->transform().SetPositionAndRotation({0, std::clamp(h, 0.3f, 1.0f), -30}, Quat::identity());
        for (RigidBody* b : {moto->rb.get(), moto->fWheelRb.get(), moto->rWheelRb.get()}) {
            b->SetVelocity({0, 0, v});
            b->SetAngularVelocity(Vec3::zero());
        }
        state.ResumeTiming();
    }
    void KeepDriving(benchmark::State& state) {
        for (VehicleController* car : drivers) {
            const Vec3 p = car->transform().position();
            if (p.z < 430 && std::fabs(p.x) < 7) continue;
            state.PauseTiming();
            RigidBody* body = car->GetComponent<RigidBody>();
            const float v = std::min(body->velocity().magnitude(), 15.0f);
            car->transform().SetPositionAndRotation({p.x < 0 ? -4.0f : 4.0f, 0.15f, 130}, Quat::identity());
            body->SetVelocity({0, 0, v});
            body->SetAngularVelocity(Vec3::zero());
            state.ResumeTiming();
        }
    }
    std::vector<VehicleController*> drivers;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(kStep);
    }
};

// The microseconds of the frame with no extra vehicle, per kind, from the first run of each benchmark.
std::map<Extra, double>& FrameWithoutExtras() {
    static std::map<Extra, double> us;
    return us;
}

[[gnu::noinline]] void PlayFrames(benchmark::State& state, Ride& ride, Clock::duration& frames) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Runtime::Frame(kStep);
        frames += Clock::now() - t0;
        ride.KeepOnTheGround(state);
        ride.KeepDriving(state);
    }
}

void Measure(benchmark::State& state, Extra extra) {
    const int count = static_cast<int>(state.range(0));
    Ride ride(extra, count);
    ride.probe->total = {};
    Clock::duration frames{};
    PlayFrames(state, ride, frames);
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frames).count() / n;
    const double stepUs = std::chrono::duration<double, std::micro>(ride.probe->total).count() / n;
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = stepUs;
    state.counters["frame_per_physics"] = frameUs / stepUs;
    int awake = 0, bodies = 0;
    for (RigidBody* b : ride.scene->FindObjectsOfType<RigidBody>()) {
        ++bodies;
        awake += b->IsSleeping() || b->isKinematic() ? 0 : 1;
    }
    state.counters["bodies"] = bodies;
    float driving = 0;
    for (VehicleController* v : ride.scene->FindObjectsOfType<VehicleController>())
        if (v->isAI && v->speed > 1) ++driving;
    state.counters["cars_moving"] = driving;
    state.counters["awake_bodies"] = awake;
    state.counters["still_riding"] = ThirdPersonController::instance->inMoto ? 1 : 0;
    if (count == 0) FrameWithoutExtras()[extra] = frameUs;
    else if (FrameWithoutExtras().contains(extra))
        state.counters["us_per_added"] = (frameUs - FrameWithoutExtras()[extra]) / count;
}

// A second of frames a run, or exactly WC_BENCH_FRAMES of them.
void FramesPerRun(benchmark::internal::Benchmark* b) {
    const char* fixed = std::getenv("WC_BENCH_FRAMES");
    if (fixed && std::atoi(fixed) > 0) b->Iterations(std::atoi(fixed));
    else b->MinTime(1.0);
}

// The riding frame and its physics step, five times in the one run (report the median).
void BM_RidingFrame(benchmark::State& state) { Measure(state, Extra::None); }
BENCHMARK(BM_RidingFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->Apply(FramesPerRun)->Repetitions(5)->ReportAggregatesOnly(false);

void BM_ParkedCars(benchmark::State& state) { Measure(state, Extra::ParkedCars); }
BENCHMARK(BM_ParkedCars)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond)->Apply(FramesPerRun);

void BM_ParkedBikes(benchmark::State& state) { Measure(state, Extra::ParkedBikes); }
BENCHMARK(BM_ParkedBikes)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond)->Apply(FramesPerRun);

void BM_DrivingCars(benchmark::State& state) { Measure(state, Extra::DrivingCars); }
BENCHMARK(BM_DrivingCars)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond)->Apply(FramesPerRun);

} // namespace
} // namespace wc

BENCHMARK_MAIN();
