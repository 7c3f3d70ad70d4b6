/*
 * Builds a small test scene in code and runs it frame by frame for the rider's tests. Build keeps
 * the requested layout in a file-level variable, resets the global runtime, opens an empty store,
 * then loads a scene whose builder reads that layout. After one frame it looks up the rider, hub,
 * camera and vehicles, which tests then use through plain pointers. Those pointers hold only until
 * TearDown, which resets the runtime before it lets go of the store.
 */
#include "scenarios/RiderYard.h"

#include <unistd.h>

#include <string>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "content/BikeCatalogue.h"
#include "content/CarTemplate.h"
#include "content/RiderTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace wc::test {
namespace {

// The scene builder is handed only the Scene, so the layout reaches it through this variable,
// which must be set before the scene loads.
YardLayout g_layout;

MobileButtonHandler* Button(Scene& s, Transform& parent, const char* name, int direction) {
    auto* b = s.CreateGameObject(name, &parent).AddComponent<MobileButtonHandler>();
    b->direction = direction;
    return b;
}

void BuildYard(Scene& s) {
    GameObject& ground = s.CreateGameObject("Ground");
    auto* box = ground.AddComponent<BoxCollider>();
    box->SetSize({400, 1, 400});
    // The box is 1 m high, so a centre at -0.5 puts its top face at y = 0, the height the tests
    // take as ground.
    box->SetCenter({0, -0.5f, 0});

    GameObject& overlay = s.CreateGameObject("Overlay");
    GameObject& hubObject = s.CreateGameObject("Hub", &overlay.transform());
    auto* hub = hubObject.AddComponent<MobileController>();
    Transform& h = hubObject.transform();
    hub->forward = Button(s, h, "Forward", 1);
    hub->backward = Button(s, h, "Backward", -1);
    hub->left = Button(s, h, "Left", -1);
    hub->right = Button(s, h, "Right", 1);
    hub->wheelie = Button(s, h, "Wheelie", 1);
    hub->Cluth = Button(s, h, "Clutch", 1);
    hub->handbrake = Button(s, h, "Handbrake", 1);
    hub->analog = s.CreateGameObject("Joystick", &h).AddComponent<Joystick>();
    // Each entry pairs the address of a hub field with an object name, so one loop can create the
    // object, hide it and store it in that field.
    for (auto [ref, name] : {std::pair{&hub->enterMotoButton, "EnterMoto"}, {&hub->exitMotoButton, "ExitMoto"},
                             {&hub->enterCarButton, "EnterCar"}, {&hub->exitCarButton, "ExitCar"},
                             {&hub->ragdolled, "Ragdolled"}, {&hub->buttonsBike, "BikeButtons"},
                             {&hub->buttonsCar, "CarButtons"}, {&hub->buttonsVeh, "VehicleButtons"}}) {
        GameObject& g = s.CreateGameObject(name, &h);
        g.SetActive(false);
        *ref = &g;
    }
    hub->speedoMeter = s.CreateGameObject("Speedo", &h).AddComponent<Text>();
    hub->angleWheelie = s.CreateGameObject("Angle", &h).AddComponent<Text>();

    GameObject& cam = s.CreateGameObject("Main Camera");
    auto* bikeCamera = cam.AddComponent<BikeCamera>();
    cam.transform().SetPosition({0, 3, -6});

    GameObject& riderObject = SpawnRider(s, g_layout.rider, g_layout.riderRotation);
    auto* rider = riderObject.GetComponent<ThirdPersonController>();
    // The camera exists before the rider so that the two can be linked both ways: he steers by it
    // and it follows him.
    rider->camera = &cam;
    bikeCamera->target = &riderObject.transform();
    if (g_layout.bike) SpawnBike(s, BikeTemplateNames().front(), g_layout.bikeAt, Quat::identity());
    if (g_layout.car) SpawnCar(s, g_layout.carAt, g_layout.carRotation);
    if (g_layout.wall) {
        GameObject& wall = s.CreateGameObject("Wall");
        // The wall is 2 m high and centred 1 m above the bike's position, so for a bike at height
        // 0 it stands on the ground. Being 0.5 m thick, its near face is 24.75 m ahead.
        wall.transform().SetPosition(g_layout.bikeAt + Vec3{0, 1, 25});
        wall.AddComponent<BoxCollider>()->SetSize({20, 2, 0.5f});
    }
}

} // namespace

void RiderYard::Build(const YardLayout& layout) {
    g_layout = layout;
    Runtime::Reset();
    // A fresh saved state, as a new install has.
    storeDir = std::filesystem::temp_directory_path() /
               ("wc-rider-yard-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The process id and test name keep parallel runs apart; clearing the directory first removes
    // anything left under the same name.
    std::filesystem::remove_all(storeDir);
    store = Store::Open(storeDir / "state.db");
    Store::SetCurrent(store.get());
    // Physics settings and the time scale are global, so a value changed by an earlier test would
    // otherwise carry over.
    Physics::ResetSettings();
    Time::SetTimeScale(1);
    SceneManager::Register("RiderYard", [](SceneBuilder& b) { b.Step([](Scene& s) { BuildYard(s); }); });
    SceneManager::LoadScene("RiderYard");
    Frames(1);
    rider = ThirdPersonController::instance.get();
    hub = MobileController::instance.get();
    // The hub is only asserted further down, so it is checked here before its joystick is read.
    stick = hub ? hub->analog.get() : nullptr;
    camera = scene().FindObjectOfType<BikeCamera>();
    // A layout may leave out the bike or the car, so neither pointer is asserted below.
    bike = scene().FindObjectOfType<MotoController>();
    car = scene().FindObjectOfType<VehicleController>();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(hub, nullptr);
}

void RiderYard::TearDown() {
    Runtime::Reset();
    // The global pointer is cleared before the store is destroyed, so it never dangles.
    Store::SetCurrent(nullptr);
    store.reset();
    std::error_code ignored;
    // The error_code overload does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(storeDir, ignored);
}

Scene& RiderYard::scene() { return *SceneManager::activeScene(); }

void RiderYard::Frames(int n) {
    for (int i = 0; i < n; ++i) Runtime::Frame(1.0 / 60.0);
}

// This calls the handler directly, with no touch position involved. The button stays pressed until
// Release, so run frames in between.
void RiderYard::Press(MobileButtonHandler* button) { button->OnPointerDown(PointerEventData{}); }
void RiderYard::Release(MobileButtonHandler* button) { button->OnPointerUp(PointerEventData{}); }

} // namespace wc::test
