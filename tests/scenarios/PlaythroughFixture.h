#pragma once
// The game played in a real 800x450 window from a fresh install, by touches at the places the screen
// shows its widgets. A software renderer takes tens of milliseconds a city frame, so only the frames a
// picture is taken of are drawn; each picture lands in the temp folder's wheelie-city-render.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

#include "GarageFixture.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "scenarios/BikeHarness.h"
#include "support/SteeringThumbs.h"
#include "support/TestWindow.h"

namespace wc::test {

inline constexpr int kWidth = 800, kHeight = 450;

class PlaythroughRenderTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        try {
            window = Window::Open(TestWindowOptions(kWidth, kHeight, "playthrough"));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window for render tests: " << e.what();
        }
        ::setenv("XDG_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
        pictures = std::filesystem::temp_directory_path() / "wheelie-city-render";
        std::filesystem::create_directories(pictures);
    }
    void TearDown() override {
        Runtime::SetRenderer(nullptr);
        window.reset();
        ::unsetenv("XDG_PICTURES_DIR");
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
        GarageTest::TearDown();
    }

    // Frames of the windowed loop; `input` comes at the start of the first. A software renderer takes
    // tens of milliseconds a city frame, so only the frames a picture is taken of are drawn.
    // A tap's lift comes without polling first: another test window on the display may take the focus
    // and let go of every finger.
    void Play(double seconds, const std::function<void()>& input = {}, bool poll = true, bool draw = false) {
        const int frames = std::max(1, static_cast<int>(seconds / kFrame + 0.5));
        if (draw) Runtime::SetRenderer([this] { window->Render(SceneManager::activeScene()); });
        else Runtime::SetRenderer(nullptr);
        for (int i = 0; i < frames; ++i) {
            if (poll) window->PollEvents();
            Input::BeginFrame();
            if (i == 0 && input) input();
            Runtime::Frame(kFrame);
            Input::EndFrame();
            now += kFrame;
        }
    }
    // Frames until `done` holds, `hands` before each (a player's thumbs); whether it came within `seconds`.
    bool PlayUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& hands = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Play(kFrame, hands);
        }
        return done();
    }
    Vec2 Centre(const std::string& path) {
        GameObject* g = scene().Find(path);
        if (!g) throw std::logic_error("nothing at " + path);
        if (!g->activeInHierarchy()) throw std::logic_error(path + " is not on the screen");
        const ScreenRect r = g->GetComponent<UIRect>()->screenRect();
        return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    }
    // A thumb's tap: down, held a tenth of a second, up, and a moment before the next.
    void TapOn(const std::string& path) {
        const Vec2 at = Centre(path);
        Play(0.1, [at] { Input::InjectTouch(kThumbFinger, TouchPhase::Began, at); });
        Play(0.2, [at] { Input::InjectTouch(kThumbFinger, TouchPhase::Ended, at); }, false);
    }
    void PlayUntil(const std::string& sceneName, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && scene().name() != sceneName; ++i) Play(kFrame);
        ASSERT_EQ(scene().name(), sceneName);
    }
    std::string TextAt(const std::string& path) { return scene().Find(path)->GetComponent<Text>()->text; }
    // The stage's picture, saved and read back as the window drew it.
    RgbImage Picture(const std::string& name) {
        Play(2 * kFrame, {}, true, true);
        EXPECT_TRUE(window->SaveScreenshot(pictures / name)) << name;
        return ScreenCapture::CaptureScreenAsImage();
    }
    // How many pixels of a widget's rectangle are near `colour`.
    static int PixelsLike(const RgbImage& image, const ScreenRect& r, Rgba colour) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(image.height, static_cast<int>(r.max.y)); ++y)
            for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(image.width, static_cast<int>(r.max.x)); ++x) {
                const Rgba p = image.At(x, y);
                if (std::fabs(p.r - colour.r) + std::fabs(p.g - colour.g) + std::fabs(p.b - colour.b) < 0.25f) ++n;
            }
        return n;
    }
    ScreenRect RectOf(const std::string& path) { return scene().Find(path)->GetComponent<UIRect>()->screenRect(); }
    // Whether a text widget's letters are drawn in its colour inside its rectangle.
    int LettersOf(const RgbImage& image, const std::string& path) {
        return PixelsLike(image, RectOf(path), scene().Find(path)->GetComponent<Text>()->color);
    }

    // Whether a point of the world is drawn inside the picture, in front of the camera.
    bool InFrame(Vec3 point) {
        const Camera* camera = scene().FindObjectOfType<Camera>();
        const Vec3 p = camera->WorldToScreenPoint(point);
        return p.z > 0 && p.x > 0 && p.x < kWidth && p.y > 0 && p.y < kHeight;
    }
    bool OnScreen(const std::string& path) {
        GameObject* g = scene().Find(path);
        return g && g->activeInHierarchy();
    }
    // Degrees `target` lies to the right of `facing` as seen from `from`, on the ground: what the
    // screen shows of it.
    static float Bearing(Vec3 from, Vec3 facing, Vec3 target) {
        const Vec3 d = target - from;
        const float a = std::atan2(d.x, d.z) - std::atan2(facing.x, facing.z);
        return std::remainder(a, 2 * std::numbers::pi_v<float>) * 180 / std::numbers::pi_v<float>;
    }
    static float Bearing(const Transform& t, Vec3 target) { return Bearing(t.position(), t.forward(), target); }
    // On foot: the thumb on the stick walks the rider toward `target` (the way it lies from him, turned
    // as the camera looks) until the button at `button` is offered, then lets go.
    void WalkUpTo(SteeringThumbs& hands, Vec3 target, const std::string& button) {
        MobileController& hub = *MobileController::instance;
        const Transform& rider = ThirdPersonController::instance->transform();
        const Transform& camera = scene().FindObjectOfType<Camera>()->transform();
        const bool reached = PlayUntil([&] { return OnScreen(button); }, 20, [&] {
            hands.Walk(hub, Bearing(rider.position(), camera.forward(), target), now);
        });
        EXPECT_TRUE(reached) << "walked to " << Where(rider.position()) << " and " << button << " never showed";
        LetGo(hands);
    }
    // Every thumb of `hands` off the screen.
    void LetGo(SteeringThumbs& hands) {
        bool free = false;
        PlayUntil([&] { return free; }, 1, [&] { free = hands.LetGo(*MobileController::instance, now); });
    }
    // A place on the ground for a failure's message.
    static std::string Where(Vec3 p) {
        return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.z)) + ")";
    }
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::unique_ptr<Window> window;
    std::filesystem::path pictures;
    double now = 0;  // game seconds played, the thumbs' clock
};

} // namespace wc::test
