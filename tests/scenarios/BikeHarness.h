#pragma once
// A ride on the test track played frame by frame in this process, with a fresh saved state: the rider
// climbs on, the engine is started with its button, and the test then works the hub's buttons and
// joystick as a player's thumbs would. Physics is real Bullet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/MotoPhysic/MotoSound.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "app/ScriptInput.h"
#include "content/BikeCatalogue.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace wc::test {

inline constexpr double kFrame = 1.0 / 60.0;

class BikeRide {
public:
    // `arrows`: the arrow-button control mode (the saved "ControllMode" 1), else the joystick mode.
    // `sceneName`: "TestTrack", or "Game" (the city, its bike spawned by the game-scene manager).
    explicit BikeRide(int bikeIndex, bool arrows = true, const std::string& sceneName = "TestTrack") {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("wc-bike-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        store_ = Store::Open(dir_ / "state.db");
        Store::SetCurrent(store_.get());
        store_->SetInt("Bike_Selected", bikeIndex);
        store_->SetInt("ControllMode", arrows ? 1 : 0);
        Runtime::Reset();
        Input::Reset();
        Time::SetTimeScale(1);
        SceneManager::LoadScene(sceneName);
        scene = SceneManager::activeScene();
        Frames(2);
        hub = MobileController::instance.get();
        rider = ThirdPersonController::instance.get();
        // The bike the rider stands beside (the city has others parked).
        moto = rider && rider->nearestMoto ? rider->nearestMoto.get() : scene->FindObjectOfType<MotoController>();
    }
    ~BikeRide() {
        Input::Reset();
        Runtime::Reset();
        Store::SetCurrent(nullptr);
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BikeRide(const BikeRide&) = delete;
    BikeRide& operator=(const BikeRide&) = delete;

    Store& store() { return *store_; }
    MotoSound& sound() const { return *moto->GetComponent<MotoSound>(); }

    // Whole frames of 1/60 s, as headless play runs; `each` runs before every frame (a player's hands).
    void Frames(int n, const std::function<void()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            if (each) each();
            Input::BeginFrame();
            Runtime::Frame(kFrame);
            Input::EndFrame();
            ++frames_;
        }
    }
    void Seconds(double s, const std::function<void()>& each = {}) { Frames(static_cast<int>(std::lround(s / kFrame)), each); }
    // Plays until `done` holds or `limit` seconds pass; returns the seconds it took, or -1.
    double Until(const std::function<bool()>& done, double limit, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return i * kFrame;
            Frames(1, each);
        }
        return done() ? limit : -1;
    }
    double now() const { return static_cast<double>(frames_) * kFrame; }

    void Hold(const Ref<MobileButtonHandler>& button, bool down) {
        if (button->isPressed == down && button->buttonPressed == (down ? button->direction : 0)) return;
        PressObject(button->gameObject(), down);
    }
    void Stick(float x, float y) { MoveJoystick(hub->analog->gameObject(), x, y); }
    void LetGo() {
        for (auto* b : {&hub->forward, &hub->backward, &hub->left, &hub->right, &hub->wheelie, &hub->Cluth})
            if ((*b)->isPressed || (*b)->buttonPressed != 0) PressObject((*b)->gameObject(), false);
        if (!hub->IsOnArrows) Stick(0, 0);
    }

    // The rider, standing beside the bike, climbs on; then the engine button starts the engine.
    void MountAndStart() {
        ASSERT_NE(rider, nullptr);
        ASSERT_NE(rider->nearestMoto.get(), nullptr) << "the rider at the start does not reach the bike";
        rider->EnterBike();
        ASSERT_GT(Until([&] { return rider->inMoto; }, 3), 0) << "the mount never finished";
        hub->ToggleEngineButton();
        ASSERT_GT(Until([&] { return moto->statusEngine; }, 3), 0) << "the engine never started";
    }
    // Full throttle until the shown speed reaches `target`.
    double Accelerate(float target, double limit = 20) {
        Hold(hub->forward, true);
        return Until([&] { return moto->speed >= target; }, limit);
    }

    // Signed degrees: a wheelie reads negative, like the bike's own read-out.
    float Pitch() const { return Signed(moto->transform().eulerAngles().x); }
    float Yaw() const { return moto->transform().eulerAngles().y; }
    float Roll() const { return Signed(moto->transform().eulerAngles().z); }
    Vec3 Position() const { return moto->transform().position(); }
    float Speed() const { return moto->speed; }
    static float Signed(float d) { return d > 180 ? d - 360 : d; }

    Scene* scene = nullptr;
    MotoController* moto = nullptr;
    MobileController* hub = nullptr;
    ThirdPersonController* rider = nullptr;

private:
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
    std::uint64_t frames_ = 0;
};

} // namespace wc::test
