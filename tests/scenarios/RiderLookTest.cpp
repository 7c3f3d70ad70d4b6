// Pictures of the rider and the car under a real OpenGL window (Xvfb on a machine with no display):
// walking, seated with hands on the grips, on a wheelie, lying as a ragdoll and at the wheel. Each
// picture is written to the temp folder's wheelie-city-render/ to be looked at, and checked for the
// rider's colours where he stands.
#include <filesystem>
#include <memory>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TextureMaker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "scenarios/RiderYard.h"
#include "support/TestWindow.h"

namespace wc::test {
namespace {

class RiderLookTest : public RiderYard {
protected:
    void Open(const YardLayout& layout) {
        Build(layout);
        WindowOptions o = TestWindowOptions(960, 540, "rider look");
        o.hidden = true;
        try {
            window = Window::Open(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window for render tests: " << e.what();
        }
        auto asphalt = Material::Create("Asphalt", Rgba{1, 1, 1, 1}, 0, 0.15f);
        asphalt->mainTexture = TextureMaker::Asphalt(256);
        GameObject& floor = scene().CreateGameObject("Floor");
        auto* r = floor.AddComponent<MeshRenderer>();
        r->mesh = MeshBuilder::Plane({80, 80}, 0.25f);
        r->sharedMaterials = {asphalt};
        GameObject& sun = scene().CreateGameObject("Sun");
        sun.transform().SetEulerAngles({45, 35, 0});
        sun.AddComponent<Light>()->shadows = LightShadows::Soft;
        GameObject& cam = camera->gameObject();
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>()->fieldOfView = 40;
        // The shots frame the rider themselves, out on a delivery.
        camera->SetEnabled(false);
        rider->bag->SetActive(true);
    }
    void TearDown() override {
        window.reset();
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
        RiderYard::TearDown();
    }
    void Look(Vec3 from, Vec3 at) {
        camera->transform().SetPosition(from);
        camera->transform().LookAt(at);
    }
    // Draws a frame and writes it; returns the share of pixels in the middle third that carry the
    // jacket's red, which only the rider wears.
    float Shot(const std::string& name) {
        window->PollEvents();
        Input::BeginFrame();
        Frames(1);
        window->Render(&scene());
        Input::EndFrame();
        const RgbImage image = ScreenCapture::CaptureScreenAsImage();
        const auto dir = std::filesystem::temp_directory_path() / "wheelie-city-render";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(ScreenCapture::SavePng(image, dir / name));
        int red = 0, all = 0;
        for (int y = image.height / 6; y < image.height * 5 / 6; ++y)
            for (int x = image.width / 3; x < image.width * 2 / 3; ++x, ++all) {
                const Rgba c = image.At(x, y);
                if (c.r > 0.2f && c.r > c.g * 1.8f && c.r > c.b * 1.8f) ++red;
            }
        return all ? static_cast<float>(red) / all : 0;
    }
    Vec3 Hips() { return rider->riderAnimator()->GetBoneTransform(HumanBone::Hips)->position(); }

    std::unique_ptr<Window> window;
};

TEST_F(RiderLookTest, WalkingSeatedOnAWheelieAndFallen) {
    Open({});
    if (!window) return;
    stick->Hold({0, 0.5f});
    Seconds(0.9);
    stick->Release();
    Frames(1);
    const Vec3 p = rider->transform().position();
    stick->Hold({0, 0.5f});
    Look(p + Vec3{3.2f, 1.6f, 1.5f}, p + Vec3{0, 0.95f, 0});
    EXPECT_GT(Shot("rider_walking.png"), 0.01f);
    stick->Release();

    // Back beside the bike, on it, hands on the grips.
    rider->transform().SetPosition({0, 0, 0});
    rider->transform().SetRotation(Quat::identity());
    Seconds(0.5);
    rider->EnterBike();
    Seconds(3);
    const Vec3 b = bike->transform().position();
    Look(b + Vec3{-3.2f, 1.4f, 2.2f}, b + Vec3{0, 0.7f, 0});
    EXPECT_GT(Shot("rider_seated.png"), 0.01f);
    Look(b + Vec3{0.4f, 1.9f, 1.6f}, b + Vec3{0, 1.0f, 0.3f});
    Shot("rider_seated_grips.png");

    // A wheelie: the bike pitched up on its rear wheel with the rider pulling on the bars.
    Time::SetTimeScale(0);
    Transform& root = bike->transform();
    root.RotateAround(b + root.forward() * -0.7f, root.right(), -28);
    bike->isOnWheelie = true;
    rider->riderAnimator()->SetFloat("GrauForce", 0.9f);
    rider->riderAnimator()->SetBool("inWheelie", true);
    Look(b + Vec3{-3.8f, 1.2f, 0.3f}, b + Vec3{0, 1.0f, 0});
    EXPECT_GT(Shot("rider_wheelie.png"), 0.01f);
    // Stunt 4, both hands off, as the stunt leaves him once the weights have let go.
    rider->SetManobra(4);
    rider->riderAnimator()->SetFloat("Manobra", 4);
    rider->leftHandIK->weight = rider->rightHandIK->weight = 0;
    Shot("rider_wheelie_stunt.png");
    Time::SetTimeScale(1);
}

TEST_F(RiderLookTest, LyingAsARagdoll) {
    Open({.bike = false, .car = false});
    if (!window) return;
    Seconds(0.5);
    rider->ActiveRagdollOnColision();
    Seconds(2);
    const Vec3 h = Hips();
    Look(h + Vec3{2.2f, 1.8f, 1.6f}, h);
    EXPECT_GT(Shot("rider_ragdoll.png"), 0.005f);
}

TEST_F(RiderLookTest, AtTheWheelOfTheCar) {
    Open({.bike = false, .carAt = {1.6f, 0, 0}});
    if (!window) return;
    Seconds(0.5);
    rider->EnterCar();
    Seconds(3.5);
    const Vec3 c = car->transform().position();
    Look(c + Vec3{-3.4f, 1.6f, 3.2f}, c + Vec3{0, 0.8f, 0});
    Shot("car_outside.png");
    const Vec3 chest = rider->transform().position() + Vec3{0, 0.6f, 0};
    Look(chest + Vec3{-2.4f, 0.6f, 1.8f}, chest);
    EXPECT_GT(Shot("rider_in_car.png"), 0.005f);
    Look(c + Vec3{4.5f, 2.0f, -5.0f}, c + Vec3{0, 0.6f, 0});
    Shot("car_rear.png");
    // The shell taken off: hands on the wheel, feet on the pedals.
    car->transform().Find("Body")->gameObject().SetActive(false);
    Look(chest + Vec3{-2.4f, 0.6f, 1.8f}, chest);
    EXPECT_GT(Shot("rider_in_car_open.png"), 0.01f);
}

} // namespace
} // namespace wc::test
