#pragma once
// A ride on the test track played frame by frame in this process, with a fresh saved state: the rider
// climbs on, the engine is started with its button, and the test then works the hub's buttons and
// joystick as a player's thumbs would. Physics is real Bullet.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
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
    // `sceneName`: the test track, or "Game" for a ride in the city.
    explicit BikeRide(int bikeIndex, bool arrows = true, const char* sceneName = "TestTrack") {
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
        moto = scene->FindObjectOfType<MotoController>();
        Frames(2);
        hub = MobileController::instance.get();
        rider = ThirdPersonController::instance.get();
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

// What a player sees comes a little late: the pitch a thumb reacts to is the one of `delay` seconds ago.
class DelayedPitch {
public:
    explicit DelayedPitch(double delay) : frames_(static_cast<std::size_t>(std::lround(delay / kFrame))) {}
    // Feeds the pitch of this frame; returns the one the player perceives now.
    float Push(float pitch) {
        history_.push_back(pitch);
        while (history_.size() > frames_ + 1) history_.pop_front();
        return history_.front();
    }
    // Degrees per second of the perceived pitch.
    float Rate() const {
        if (history_.size() < 2) return 0;
        return static_cast<float>((history_[1] - history_[0]) / kFrame);
    }

private:
    std::size_t frames_;
    std::deque<float> history_;
};

// A player holding a wheelie with two thumbs. They see the pitch late (`delay`), judge where it is going
// from how fast it moves (`lead` seconds ahead), and keep it inside a band around `target` degrees: in
// arrow mode the throttle stays held and the wheelie button gives and takes the lift; in joystick mode the
// stick stays pulled down and the throttle button does. Past `bail` they let the wheelie go to save it.
class WheelieThumbs {
public:
    // In joystick mode the throttle button builds its lift more slowly than the wheelie button does, so
    // players ride the stick a little higher.
    float target = -30;
    float stickTarget = -33;
    float band = 2;
    float lead = 0.3f;
    float bail = -45;

    explicit WheelieThumbs(double delay) : eyes_(delay) {}

    // Call before every frame.
    void Play(BikeRide& ride) {
        const float seen = eyes_.Push(ride.Pitch());
        const float ahead = seen + eyes_.Rate() * lead;
        const float aim = ride.hub->IsOnArrows ? target : stickTarget;
        if (ahead > aim + band) lift_ = true;
        if (ahead < aim - band) lift_ = false;
        const bool save = ahead < bail;
        if (ride.hub->IsOnArrows) {
            ride.Hold(ride.hub->forward, true);
            ride.Hold(ride.hub->wheelie, lift_ && !save);
        } else {
            ride.Stick(0, save ? 0.0f : -1.0f);
            ride.Hold(ride.hub->forward, lift_);
        }
    }

private:
    DelayedPitch eyes_;
    bool lift_ = true;
};

} // namespace wc::test
