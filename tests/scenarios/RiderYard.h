#pragma once
// A small yard for the rider's scenarios: flat ground, the game camera, the touch hub with its
// buttons and joystick, the rider, the first bike of the catalogue beside him and the car further on.
// Frames run as the headless game runs them (1/60 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/store/Store.h"

namespace wc {
class Scene;
class GameObject;
class ThirdPersonController;
class MobileController;
class MobileButtonHandler;
class Joystick;
class BikeCamera;
class MotoController;
class VehicleController;
} // namespace wc

namespace wc::test {

struct YardLayout {
    Vec3 rider{0, 0, 0};
    Quat riderRotation = Quat::identity();
    bool bike = true;
    Vec3 bikeAt{1.0f, 0, 0};
    bool car = true;
    Vec3 carAt{-8, 0, 0};
    Quat carRotation = Quat::identity();
    bool wall = false;   // across the bike's way, 25 m ahead
};

class RiderYard : public ::testing::Test {
protected:
    void Build(const YardLayout& layout = {});
    void TearDown() override;

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void Press(MobileButtonHandler* button);
    void Release(MobileButtonHandler* button);

    Scene& scene();
    std::filesystem::path storeDir;
    std::unique_ptr<Store> store;
    ThirdPersonController* rider = nullptr;
    MobileController* hub = nullptr;
    Joystick* stick = nullptr;
    BikeCamera* camera = nullptr;
    MotoController* bike = nullptr;
    VehicleController* car = nullptr;
};

} // namespace wc::test
