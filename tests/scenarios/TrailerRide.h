#pragma once
// The test track with the trailer behind the car, played through the touch buttons: taps on shown
// buttons, a slow ride up to a point, driving the car through waypoints, braking and backing up.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "Scripts/Trailer.h"
#include "Scripts/VehicleController.h"
#include "platform/ui/UIRect.h"
#include "scenarios/BikeHarness.h"

namespace wc::test {

class TrailerRide : public BikeRide {
public:
    TrailerRide() : BikeRide(0, true) {
        trailer = Trailer::instance.get();
        car = scene->FindObjectOfType<VehicleController>();
    }

    // A finger on the middle of a shown button, lifted a few frames later.
    void Tap(GameObject& button) {
        ASSERT_TRUE(button.activeInHierarchy()) << button.name << " is not on screen";
        const Vec2 at = button.GetComponent<UIRect>()->screenRect().center();
        Input::InjectTouch(7, TouchPhase::Began, at);
        Frames(3);
        Input::InjectTouch(7, TouchPhase::Ended, at);
        Frames(2);
    }
    GameObject& Widget(const char* path) { return hub->gameObject().transform().Find(path)->gameObject(); }

    // Degrees the target lies to the right of where `t` faces, on the ground.
    static float Bearing(const Transform& t, Vec3 target) {
        const Vec3 f = t.forward();
        const Vec3 d = target - t.position();
        const float a = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
        return std::remainder(a, 2 * std::numbers::pi_v<float>) * 180 / std::numbers::pi_v<float>;
    }
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // Rides slowly towards `target` with the arrow buttons and brakes to a stop once the trailer is
    // `stopWithin` metres away.
    void RideUpTo(Vec3 target, float stopWithin) {
        bool braking = false;
        const double took = Until([&] { return braking && moto->speed < 1; }, 25, [&] {
            if (Flat(Position(), trailer->transform().position()) < stopWithin) braking = true;
            const float bearing = Bearing(moto->transform(), target);
            Hold(hub->right, !braking && bearing > 6);
            Hold(hub->left, !braking && bearing < -6);
            Hold(hub->forward, !braking && moto->speed < 7);
            Hold(hub->backward, braking && moto->speed >= 1);
        });
        LetGo();
        ASSERT_GE(took, 0) << "never came to a stop by the trailer";
    }

    // Drives the car through `waypoints` at about `kmh` with the arrow buttons; `each` runs every frame.
    void DriveThrough(std::initializer_list<Vec3> waypoints, float kmh, const std::function<void()>& each) {
        for (Vec3 w : waypoints) {
            const double took = Until([&] { return Flat(car->transform().position(), w) < 6; }, 30, [&] {
                const float bearing = Bearing(car->transform(), w);
                Hold(hub->right, bearing > 4);
                Hold(hub->left, bearing < -4);
                Hold(hub->forward, car->speed < kmh);
                each();
            });
            ASSERT_GE(took, 0) << "never reached (" << w.x << ", " << w.z << ")";
        }
        Hold(hub->left, false);
        Hold(hub->right, false);
        Hold(hub->forward, false);
    }
    // Brakes with the pedal against the way the car rolls (the brake pedal drives backward once stopped).
    void StopCar() {
        const bool rollingBack = Vec3::Dot(car->GetComponent<RigidBody>()->velocity(), car->transform().forward()) < 0;
        Hold(hub->left, false);
        Hold(hub->right, false);
        Hold(rollingBack ? hub->backward : hub->forward, false);
        Hold(rollingBack ? hub->forward : hub->backward, true);
        Until([&] { return car->speed < 1; }, 10);
        Hold(hub->forward, false);
        Hold(hub->backward, false);
        Seconds(0.5);
    }
    // Reverses at a walking pace until `done` holds, then stops.
    void BackUp(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        Until(done, 15, [&] {
            Hold(hub->backward, car->speed < 4);
            if (each) each();
        });
        StopCar();
    }
    void GetIntoCar() {
        rider->transform().SetPosition(car->transform().Find("TriggerEnter")->position() + Vec3{0, 0.05f, 0});
        Seconds(0.3);
        Tap(*hub->enterCarButton);
        ASSERT_TRUE(rider->inCarro) << "never got into the car";
        Seconds(3.5);  // the door, the slide onto the seat and the hands onto the wheel
        Tap(Widget("ButtonsVeh/Engine"));
        ASSERT_GE(Until([&] { return car->engineIsOn; }, 3), 0.0) << "the car's engine never started";
    }

    // The whole errand: ride the bike up, load it, get off, get into the car, back it up and hitch.
    void LoadAndHitch() {
        MountAndStart();
        RideUpTo(trailer->transform().position() + Vec3{-3, 0, 2}, 5);
        Frames(2);
        Tap(*hub->buttonPutMotoInTrailer);
        Tap(*hub->exitMotoButton);
        Until([&] { return !rider->inMoto && !rider->motoIn; }, 5);
        Seconds(1);
        GetIntoCar();
        BackUp([&] { return hub->buttonAttachTrailer->activeSelf(); });
        Tap(*hub->buttonAttachTrailer);
    }

    Trailer* trailer = nullptr;
    VehicleController* car = nullptr;
};

} // namespace wc::test
