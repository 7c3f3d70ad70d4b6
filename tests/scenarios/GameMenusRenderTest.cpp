// The phone, the pause menu, the settings panel and the drone view drawn in a real window over the
// "Game" scene; the pictures land in the temp folder's wheelie-city-render to be looked at. The drone
// view's pictures go to the gallery.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <stb/stb_image.h>

#include "Scripts/MotoPhysic/MobileController.h"
#include "platform/render/ScreenCapture.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "scenarios/GameSession.h"
#include "support/TestWindow.h"

namespace wc {
namespace {

constexpr int kWidth = 800, kHeight = 450;
const std::string kScreen = "PhoneCanvas/PhoneDock/Phone/Screen";

class GameMenusRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            window_ = Window::Open(test::TestWindowOptions(kWidth, kHeight, "menus"));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window for render tests: " << e.what();
        }
        pictures_ = std::filesystem::temp_directory_path() / ("wc-pictures-" + std::to_string(::getpid()));
        std::filesystem::remove_all(pictures_);
        ::setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
    }
    void TearDown() override {
        window_.reset();
        ::unsetenv("XDG_PICTURES_DIR");
        std::filesystem::remove_all(pictures_);
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
    }

    // Frames drawn as the windowed loop draws them, for `seconds` of play; `input` runs at the start of
    // the first one, after the window's own events.
    // Other test windows on the same display take the focus now and then, and a window that loses it lets
    // go of every finger: a tap's lift comes without polling in between (`poll` false).
    void Play(test::GameSession& game, double seconds, const std::function<void()>& input = {}, bool poll = true) {
        const int frames = std::max(1, static_cast<int>(seconds / test::GameSession::kFrame + 0.5));
        // Drawn inside the frame, before its end-of-frame sequences, as the windowed loop draws.
        Runtime::SetRenderer([this] { window_->Render(SceneManager::activeScene()); });
        for (int i = 0; i < frames; ++i) {
            if (poll) window_->PollEvents();
            Input::BeginFrame();
            if (i == 0 && input) input();
            Runtime::Frame(test::GameSession::kFrame);
            Input::EndFrame();
        }
        Runtime::SetRenderer(nullptr);
    }
    // A tap as the event system sees it, with the frames drawn.
    void Tap(test::GameSession& game, const std::string& path) {
        const ScreenRect r = game.Widget(path).GetComponent<UIRect>()->screenRect();
        const Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        Play(game, 0, [&] { Input::InjectTouch(3, TouchPhase::Began, centre); });
        Play(game, 0, [&] { Input::InjectTouch(3, TouchPhase::Ended, centre); }, false);
    }
    void Shot(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "wheelie-city-render";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(window_->SaveScreenshot(dir / name));
    }
    std::vector<std::filesystem::path> Album() const {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(pictures_ / "ZUNO"))
            for (const auto& f : std::filesystem::directory_iterator(pictures_ / "ZUNO")) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::unique_ptr<Window> window_;
    std::filesystem::path pictures_;
};

TEST_F(GameMenusRenderTest, ThePhoneWithEachAppAndANotification) {
    test::GameSession game;
    Play(game, 0.2);
    Tap(game, "TouchControls/PhoneButton");
    Play(game, 1.2);
    Shot("phone_home.png");
    Tap(game, kScreen + "/Home/AppIfoo");
    Play(game, 0.3);
    Shot("phone_ifoo.png");
    Tap(game, kScreen + "/Ifoo/IfooStart/StartService");
    Play(game, 0.5);
    Shot("phone_notification.png");
    Tap(game, "TouchControls/PhoneButton");
    Tap(game, kScreen + "/Home/AppUniBank");
    Play(game, 0.3);
    Shot("phone_unibank.png");
    Tap(game, "TouchControls/PhoneButton");
    Tap(game, kScreen + "/Home/AppBlade");
    Tap(game, kScreen + "/Blade/Bet8X");
    Play(game, 0.3);
    Shot("phone_blade.png");
    // The phone is drawn where its panel is: the open phone's screen colour is in the right half.
    const RgbImage frame = ScreenCapture::CaptureScreenAsImage();
    const ScreenRect r = game.Widget(kScreen + "/Blade").GetComponent<UIRect>()->screenRect();
    const Rgba inside = frame.At(static_cast<int>(r.min.x + 6), static_cast<int>(r.min.y + 6));
    EXPECT_LT(inside.r + inside.g + inside.b, 0.3f) << "the betting app's dark screen";
    EXPECT_GT(r.min.x, kWidth / 2.0f);
}

TEST_F(GameMenusRenderTest, ThePauseMenuAndTheSettingsPanel) {
    test::GameSession game;
    Play(game, 0.2);
    Tap(game, "TouchControls/Settings");
    Play(game, 0.5);
    Shot("pause_menu.png");
    Tap(game, "PauseCanvas/PauseMenu/PauseCard/OpenSettings");
    Play(game, 0.5);
    Shot("pause_settings.png");
}

TEST_F(GameMenusRenderTest, TheDroneOfferAndTheDroneViewWithItsPictures) {
    {
        test::GameSession game;
        Play(game, 0.2);
        Tap(game, "TouchControls/Drone");
        Play(game, 0.3);
        Shot("drone_offer.png");
    }
    test::GameSession game(Json{{"HasDrone", 1}});
    MobileController& hub = *MobileController::instance;
    Play(game, 0.2);
    Tap(game, "TouchControls/Drone");
    Play(game, 0.3);
    Shot("drone_view.png");
    const RgbImage withControls = ScreenCapture::CaptureScreenAsImage();
    const ScreenRect panel = hub.droneButtonsAd->GetComponent<UIRect>()->screenRect();
    const int px = static_cast<int>((panel.min.x + panel.max.x) / 2), py = static_cast<int>(panel.max.y - 8);

    DeviceClock::Fix(LocalTime{2026, 12, 23, 18, 30, 5});
    Tap(game, "TouchControls/DronePanel/Screenshot");
    EXPECT_FALSE(hub.droneButtonsAd->activeSelf()) << "hidden for the picture";
    EXPECT_TRUE(hub.gameIcon->activeSelf());
    Play(game, 1.3);
    EXPECT_TRUE(hub.droneButtonsAd->activeSelf()) << "back after the picture";
    EXPECT_FALSE(hub.gameIcon->activeSelf());
    // A second picture in the same second keeps the first.
    DeviceClock::Fix(LocalTime{2026, 12, 23, 18, 30, 5});
    Tap(game, "TouchControls/DronePanel/Screenshot");
    Play(game, 1.3);

    const auto files = Album();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "Screenshot_2026-12-23_18-30-05 (2).png");
    EXPECT_EQ(files[1].filename(), "Screenshot_2026-12-23_18-30-05.png");
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(files[1].c_str(), &w, &h, &n));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // In the picture the drone panel is gone; on the screen it is there.
    unsigned char* pixels = stbi_load(files[1].c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    const unsigned char* p = pixels + (static_cast<std::size_t>(h - 1 - py) * w + px) * 3;
    const Rgba inPicture = Rgba::FromBytes(p[0], p[1], p[2]);
    // The game's name signs the picture in its yellow.
    const ScreenRect icon = hub.gameIcon->GetComponent<UIRect>()->screenRect();
    int yellow = 0;
    for (int y = static_cast<int>(icon.min.y); y < static_cast<int>(icon.max.y); ++y)
        for (int x = static_cast<int>(icon.min.x); x < static_cast<int>(icon.max.x); ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const unsigned char* q = pixels + (static_cast<std::size_t>(h - 1 - y) * w + x) * 3;
            if (q[0] > 200 && q[1] > 150 && q[2] < 110) ++yellow;
        }
    stbi_image_free(pixels);
    EXPECT_GT(yellow, 100) << "the game's name is in the picture";
    const Rgba onScreen = withControls.At(px, py);
    EXPECT_GT(std::fabs(inPicture.r - onScreen.r) + std::fabs(inPicture.g - onScreen.g) + std::fabs(inPicture.b - onScreen.b), 0.1f);
}

} // namespace
} // namespace wc
