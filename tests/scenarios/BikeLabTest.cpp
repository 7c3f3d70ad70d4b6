// Scratch lab for tuning (not part of the suite): prints a ride's numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "content/BikeCatalogue.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/Store.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

float Pitch(const MotoController& m) {
    float p = m.transform().eulerAngles().x;
    return p > 180 ? p - 360 : p;
}

TEST(BikeLab, DISABLED_Ride) {
    auto store = Store::Open(std::filesystem::temp_directory_path() / "wc-lab" / "state.db");
    Store::SetCurrent(store.get());
    const char* idx = std::getenv("LAB_BIKE");
    store->SetInt("Bike_Selected", idx ? std::atoi(idx) : 0);
    Runtime::Reset();
    SceneManager::LoadScene("TestTrack");
    Scene& s = *SceneManager::activeScene();
    if (!MobileController::instance) {
        GameObject& h = s.CreateGameObject("Hub");
        auto* mc = h.AddComponent<MobileController>();
        auto button = [&](const char* name, int dir) {
            GameObject& b = s.CreateGameObject(name, &h.transform());
            auto* handler = b.AddComponent<MobileButtonHandler>();
            handler->direction = dir;
            return handler;
        };
        mc->forward = button("Forward", 1);
        mc->backward = button("Brake", -1);
        mc->left = button("Left", -1);
        mc->right = button("Right", 1);
        mc->wheelie = button("Wheelie", 1);
        mc->Cluth = button("Clutch", 1);
        mc->handbrake = button("Handbrake", 1);
        GameObject& t = s.CreateGameObject("WheelieText", &h.transform());
        mc->angleWheelie = t.AddComponent<Text>();
    }
    MotoController* m = s.FindObjectOfType<MotoController>();
    ASSERT_TRUE(m);
    MobileController* hub = MobileController::instance.get();
    ASSERT_TRUE(hub);
    for (int i = 0; i < 60; ++i) Runtime::Frame(1.0 / 60);
    m->inMoto = true;
    m->statusEngine = true;
    const char* mode = std::getenv("LAB_MODE");
    std::string what = mode ? mode : "accel";
    double t = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        t = i / 60.0;
        if (what == "accel") {
            hub->forward->isPressed = true;
            m->rawCustomAccelerationAxis = 2;
            m->customAccelerationAxis = std::min(1.0f, m->customAccelerationAxis + 2 / 60.0f);
        }
        Runtime::Frame(1.0 / 60);
        if (i % 30 == 0)
            std::printf("t=%5.2f speed=%3.0f gear=%d pitch=%6.1f roll=%6.1f y=%5.2f z=%7.2f wheelie=%d kin=%d\n", t, m->speed,
                        m->currGear, Pitch(*m), m->transform().eulerAngles().z, m->transform().position().y,
                        m->transform().position().z, m->isOnWheelie, m->rb->isKinematic());
    }
    Runtime::Reset();
    Store::SetCurrent(nullptr);
}

} // namespace
} // namespace wc
