// A picture of the car towing the trailer with the bike loaded on it, under a real OpenGL window (Xvfb
// on a machine with no display), written to the temp folder's wheelie-city-render/ to be looked at.
#include <filesystem>
#include <memory>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "scenarios/TrailerRide.h"
#include "support/TestWindow.h"

namespace wc::test {
namespace {

TEST(TrailerLook, TheCarTowingTheLoadedTrailer) {
    TrailerRide ride;
    WindowOptions o = TestWindowOptions(960, 540, "trailer look");
    o.hidden = true;
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window for render tests: " << e.what();
    }
    ride.LoadAndHitch();
    ASSERT_TRUE(ride.trailer->isHitched());
    ride.Hold(ride.hub->forward, true);
    ride.Seconds(2.5);
    ride.StopCar();

    // Seen from behind and to the side, without the touch buttons over it.
    ride.hub->gameObject().SetActive(false);
    BikeCamera* follow = ride.scene->FindObjectOfType<BikeCamera>();
    follow->SetEnabled(false);
    const Transform& t = ride.trailer->transform();
    Transform& eye = follow->transform();
    auto shot = [&](Vec3 from, const char* name) {
        eye.SetPosition(t.position() + t.right() * from.x + t.forward() * from.z + Vec3{0, from.y, 0});
        eye.LookAt(t.position() + t.forward() * 1.4f + Vec3{0, 0.7f, 0});
        for (int i = 0; i < 3; ++i) {
            window->PollEvents();
            Input::BeginFrame();
            ride.Frames(1);
            window->Render(ride.scene);
            Input::EndFrame();
        }
        const RgbImage picture = ScreenCapture::CaptureScreenAsImage();
        const auto dir = std::filesystem::temp_directory_path() / "wheelie-city-render";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(ScreenCapture::SavePng(picture, dir / name));
        return picture;
    };
    shot({3.4f, 1.7f, -3.0f}, "car_with_trailer_side.png");
    const RgbImage image = shot({-4.2f, 2.1f, -4.0f}, "car_with_trailer.png");
    // The trailer's red fenders and light bar sit in the middle of the picture.
    int red = 0;
    for (int y = image.height / 4; y < image.height * 3 / 4; ++y)
        for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
            const Rgba c = image.At(x, y);
            if (c.r > 0.25f && c.r > c.g * 2 && c.r > c.b * 2) ++red;
        }
    EXPECT_GT(red, 200) << "no trailer in view";
    window.reset();
    Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
}

// The test track's prop corner: the gate in its frame, the ball and the scrape strip.
TEST(TrailerLook, TheGateTheBallAndTheScrapeStrip) {
    BikeRide ride(0);
    WindowOptions o = TestWindowOptions(960, 540, "trailer look");
    o.hidden = true;
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window for render tests: " << e.what();
    }
    ride.hub->gameObject().SetActive(false);
    BikeCamera* follow = ride.scene->FindObjectOfType<BikeCamera>();
    follow->SetEnabled(false);
    follow->transform().SetPosition({15, 3.2f, -1});
    follow->transform().LookAt({27, 0.6f, -16});
    for (int i = 0; i < 3; ++i) {
        window->PollEvents();
        Input::BeginFrame();
        ride.Frames(1);
        window->Render(ride.scene);
        Input::EndFrame();
    }
    const auto dir = std::filesystem::temp_directory_path() / "wheelie-city-render";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(ScreenCapture::SavePng(ScreenCapture::CaptureScreenAsImage(), dir / "props.png"));
    window.reset();
    Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
}

} // namespace
} // namespace wc::test
