// One physics step of a ridden bike on the test track: the bike's own code (its riding step, its
// per-frame wheelie test and engine note) against the physics world's step of the same bodies, in the
// same run. Goal: the bike's code adds under 20 % to the bare step.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/MotoPhysic/MotoSound.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "app/ScriptInput.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/ui/Graphic.h"

namespace wc {
namespace {

constexpr float kStep = 0.02f;

// The test track with the rider on the first bike, engine running, throttle held at speed.
struct Ride {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wc-bench-bike-" + std::to_string(::getpid()));
    std::unique_ptr<Store> store;
    Scene* scene = nullptr;
    MotoController* moto = nullptr;

    Ride() {
        std::filesystem::create_directories(dir);
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
        Runtime::Reset();
        SceneManager::LoadScene("TestTrack");
        scene = SceneManager::activeScene();
        moto = scene->FindObjectOfType<MotoController>();
        rideHeight = moto->transform().position().y;
        Frames(10);
        ThirdPersonController::instance->EnterBike();
        Frames(100);
        MobileController::instance->ToggleEngineButton();
        Frames(40);
        PressObject(MobileController::instance->forward->gameObject(), true);
        Frames(150);
    }
    ~Ride() {
        Runtime::Reset();
        Store::SetCurrent(nullptr);
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The straight is a kilometre long: before its end, or if the bike has wandered off it, the bike goes
    // back to its start, upright and heading down the straight at its speed.
    void KeepOnTheTrack(benchmark::State& state) {
        const Vec3 p = moto->transform().position();
        if (p.z < 900 && std::fabs(p.x) < 40 && p.y > 0.1f && p.y < 2) return;
        state.PauseTiming();
        const float v = moto->rb->velocity().magnitude();
        moto->transform().SetPositionAndRotation({0, rideHeight, 0}, Quat::identity());
        for (RigidBody* b : {moto->rb.get(), moto->fWheelRb.get(), moto->rWheelRb.get()}) {
            b->SetVelocity({0, 0, std::min(v, 30.0f)});
            b->SetAngularVelocity(Vec3::zero());
        }
        state.ResumeTiming();
    }
    float rideHeight = 0;
    // Frames of one physics step each, so that the behaviours' step time is the physics step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(kStep);
    }
};

Ride& TheRide() {
    static Ride ride;
    return ride;
}

// Each step times the bike's code and the world's step apart, so both are of the very same bodies in the
// very same states; the benchmark's own time is the two together.
void BM_RiddenBikeStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Ride& ride = TheRide();
    PhysicsWorld& world = ride.scene->System<PhysicsWorld>();
    MotoSound& sound = *ride.moto->GetComponent<MotoSound>();
    Clock::duration bike{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ride.moto->FixedUpdate();
        const auto t1 = Clock::now();
        world.FixedStep(kStep);
        const auto t2 = Clock::now();
        ride.moto->Update();
        sound.Update();
        const auto t3 = Clock::now();
        bike += (t1 - t0) + (t3 - t2);
        bare += t2 - t1;
        ride.KeepOnTheTrack(state);
    }
    const double n = static_cast<double>(state.iterations());
    const double bikeUs = std::chrono::duration<double, std::micro>(bike).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["bike_code_us"] = bikeUs;
    state.counters["bare_world_step_us"] = bareUs;
    state.counters["added_percent"] = 100.0 * bikeUs / bareUs;
    state.counters["speed"] = ride.moto->speed;
}
BENCHMARK(BM_RiddenBikeStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace wc

BENCHMARK_MAIN();
