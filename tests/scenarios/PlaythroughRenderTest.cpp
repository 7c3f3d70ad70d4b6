// The game played through in a real window from a fresh install, by taps on what the screen shows: the
// garage's gift, a bike bought and chosen, the loading bar into the city, the walk onto the bike, the
// engine and a ride, a wheelie held and landed, a bet and a delivery started on the phone, the drone bought with an advert
// and a picture taken from it, and the way back to the garage, whose balance is what the city
// left. Each stage's picture lands in the temp folder's wheelie-city-render, and what must be in it is
// checked in the frame the window drew.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "GarageFixture.h"
#include "Scripts/MoneyText.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "scenarios/BikeHarness.h"
#include "support/HumanThumbs.h"

namespace wc::test {
namespace {

constexpr int kWidth = 800, kHeight = 450;
constexpr double kFrame = 1.0 / 60;

class PlaythroughRenderTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.audio = false;
        o.title = "playthrough";
        try {
            window = Window::Open(o);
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
        }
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

    std::unique_ptr<Window> window;
    std::filesystem::path pictures;
};

TEST_F(PlaythroughRenderTest, FromAFreshInstallThroughTheCityAndBackByTapsAlone) {
    // The garage grants the starting balance, shown on its money pill in white.
    OpenGarage();
    Play(0.5);
    const std::string money = "GarageUI/Hud/MoneyPill/Money";
    EXPECT_EQ(TextAt(money), "8,000.00");
    RgbImage shot = Picture("playthrough_1_garage.png");
    EXPECT_GT(LettersOf(shot, money), 20) << "the balance is written on the pill";

    // The first bike bought for its price and chosen.
    TapOn("GarageUI/Screens/Home/ToGarage");
    while (menu().atualMoto > 0) TapOn("GarageUI/Screens/Garage/Previous");
    ASSERT_EQ(TextAt("GarageUI/Screens/Garage/Buy/Label"), "R$ 5,000.00");
    TapOn("GarageUI/Screens/Garage/Buy");
    Play(0.6);  // the purchase's interstitial has its 0.5 s to come; it is closed as a player closes it
    if (GameObject* close = scene().Find("InterstitialAd/Card/Close"); close && close->activeInHierarchy()) {
        Play(0.5);
        TapOn("InterstitialAd/Card/Close");
    }
    EXPECT_EQ(TextAt(money), "3,000.00");
    TapOn("GarageUI/Screens/Garage/InGarage");
    EXPECT_TRUE(Shown("Screens/Garage/Selected"));
    Picture("playthrough_2_bought.png");
    EXPECT_EQ(store->GetInt("Bike_Selected"), 0);

    // Into the city behind the loading bar.
    TapOn("GarageUI/Screens/Garage/PlayFromGarage");
    Play(0.2);
    if (GameObject* close = scene().Find("InterstitialAd/Card/Close"); close && close->activeInHierarchy()) {
        Play(0.5);
        TapOn("InterstitialAd/Card/Close");
    }
    ASSERT_TRUE(Shown("Loading")) << "the loading bar covers the switch";
    Picture("playthrough_3_loading.png");
    PlayUntil("Game", 10);
    if (HasFatalFailure()) return;
    Play(1);

    // Onto the bike, the engine on and the throttle held: the bike rides off in the picture's middle.
    TapOn("TouchControls/EnterBike");
    Play(2);
    ThirdPersonController& rider = *ThirdPersonController::instance;
    ASSERT_TRUE(rider.inMoto) << "the mount button put the rider on the bike";
    TapOn("TouchControls/ButtonsVeh/Engine");
    Play(0.5);
    // Up to speed with the throttle held, then a wheelie held by a person's late eyes and slow thumbs
    // and landed: the balance, and the HUD's readout of it, grow by the whole reais of the reward.
    MobileController& hub = *MobileController::instance;
    MotoController& bike = *scene().FindObjectOfType<MotoController>();
    HumanThumbs thumbs(0.2, 1);
    double now = 0;
    auto frame = [&](const std::function<void()>& hands) {
        Play(kFrame, hands);
        now += kFrame;
    };
    for (int i = 0; i < 4 * 60 && bike.speed < 40; ++i) frame([&] { thumbs.Hold(hub, true, false, now); });
    EXPECT_GT(bike.speed, 30) << "the throttle rides the bike";
    shot = Picture("playthrough_4_riding.png");
    Camera* camera = scene().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    const Vec3 onScreen = camera->WorldToScreenPoint(bike.transform().position());
    EXPECT_GT(onScreen.z, 0) << "the bike is in front of the camera";
    EXPECT_TRUE(onScreen.x > kWidth * 0.2f && onScreen.x < kWidth * 0.8f && onScreen.y > 0 && onScreen.y < kHeight * 0.8f)
        << "the bike is in frame at " << onScreen.x << ", " << onScreen.y;

    const int beforeWheelie = store->GetInt("Money", 0);
    float reward = 0;
    bool pictured = false;
    for (int i = 0; i < 4 * 60; ++i) {
        const float pitch = BikeRide::Signed(bike.transform().eulerAngles().x);
        frame([&] { thumbs.Play(hub, pitch, now); });
        reward = std::max(reward, bike.RewardGrau());
        if (!pictured && bike.isOnWheelie && bike.RewardGrau() > 5) {
            shot = Picture("playthrough_5_wheelie.png");
            const Rgba rewardGreen{4 / 255.0f, 184 / 255.0f, 16 / 255.0f, 1};
            EXPECT_GT(PixelsLike(shot, RectOf("TouchControls/WheelieText"), rewardGreen), 20)
                << "the wheelie's reward is shown in green";
            pictured = true;
        }
    }
    bool released = false;
    for (int i = 0; i < 4 * 60 && !(released && !bike.isOnWheelie && bike.RewardGrau() == 0); ++i) {
        reward = std::max(reward, bike.RewardGrau());
        frame([&] { released = thumbs.LetGo(hub, now); });
    }
    EXPECT_TRUE(pictured) << "a wheelie worth pictures";
    EXPECT_GT(reward, 1) << "the wheelie earned something";
    EXPECT_EQ(store->GetInt("Money", 0) - beforeWheelie, static_cast<int>(std::floor(reward)));
    Play(1.5);  // the HUD reads the balance now and then
    EXPECT_NE(TextAt("TouchControls/Balance").find(MoneyText(store->GetInt("Money", 0))), std::string::npos)
        << TextAt("TouchControls/Balance");
    EXPECT_GT(LettersOf(Picture("playthrough_5_paid.png"), "TouchControls/Balance"), 20) << "the HUD shows the balance";
    Play(3);  // rolling to a stop

    // A bet on the phone: the stake leaves the balance, and a win pays it back times the multiplier.
    const int beforeBet = store->GetInt("Money", 0);
    TapOn("TouchControls/PhoneButton");
    Play(1);
    const std::string blade = "PhoneCanvas/PhoneDock/Phone/Screen/Blade";
    TapOn("PhoneCanvas/PhoneDock/Phone/Screen/Home/AppBlade");
    TapOn(blade + "/Bet2X");
    TapOn(blade + "/Stake");
    Play(0.1, [] { Input::InjectText("100"); });
    TapOn(blade + "/PlaceBet");
    EXPECT_EQ(store->GetInt("Money", 0), beforeBet - 100) << "the stake is taken";
    shot = Picture("playthrough_6_bet.png");
    EXPECT_GT(LettersOf(shot, blade + "/YourBet"), 20) << "the chosen multiplier is shown on the phone";
    Play(3.6);
    const int afterBet = store->GetInt("Money", 0);
    EXPECT_TRUE(afterBet == beforeBet - 100 || afterBet == beforeBet + 100) << afterBet;
    const int paidInTheCity = afterBet;
    if (GameObject* close = scene().Find("InterstitialAd/Card/Close"); close && close->activeInHierarchy()) {
        Play(0.5);
        TapOn("InterstitialAd/Card/Close");
    }
    // A delivery started on the phone: the destination is marked in the city and on the minimap.
    TapOn("TouchControls/PhoneButton");  // the betting app put away, the phone's home screen left
    TapOn("PhoneCanvas/PhoneDock/Phone/Screen/Home/AppIfoo");
    TapOn("PhoneCanvas/PhoneDock/Phone/Screen/Ifoo/IfooStart/StartService");
    EXPECT_TRUE(scene().Find("DeliveryMarker")->activeSelf());
    EXPECT_TRUE(scene().Find("DeliveryBlip")->activeSelf());
    Picture("playthrough_6_delivery.png");
    TapOn("TouchControls/PhoneButton");
    TapOn("TouchControls/PhoneButton");
    Play(1);

    // The drone, paid for with an advert, and a picture of the city from it in the gallery.
    TapOn("TouchControls/Drone");
    Play(0.3);
    TapOn("PauseCanvas/BuyDrone/WatchAdvert");
    Play(1);
    ASSERT_TRUE(scene().Find("InterstitialAd/Card/Close")->activeInHierarchy()) << "the drone's advert is shown";
    TapOn("InterstitialAd/Card/Close");
    Play(0.5);
    EXPECT_EQ(store->GetInt("HasDrone", 0), 1) << "the advert's reward is the drone";
    EXPECT_FALSE(scene().Find("PauseCanvas/BuyDrone")->activeInHierarchy()) << "the offer is gone from the drone view";
    shot = Picture("playthrough_7_drone.png");
    EXPECT_GT(LettersOf(shot, "TouchControls/DronePanel/Screenshot/Label"), 20) << "the drone's photo button is shown";
    TapOn("TouchControls/DronePanel/Screenshot");
    Play(1.3, {}, true, true);  // drawn: the picture is of a frame drawn with the panel hidden
    const auto album = dir / "Pictures" / "ZUNO";
    ASSERT_TRUE(std::filesystem::exists(album)) << "the drone's picture went to the gallery";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(album), std::filesystem::directory_iterator{}), 1);
    TapOn("TouchControls/Drone");
    Play(0.5);

    // Back to the garage behind the loading bar: its balance is what the city left.
    TapOn("TouchControls/Settings");
    Play(0.3);
    TapOn("PauseCanvas/PauseMenu/PauseCard/ToMainMenu");
    Play(0.2);
    Picture("playthrough_8_leaving.png");
    PlayUntil("MainMenu", 10);
    if (HasFatalFailure()) return;
    Play(1);
    EXPECT_EQ(store->GetInt("Money", 0), paidInTheCity);
    EXPECT_EQ(TextAt(money), MoneyText(paidInTheCity));
    shot = Picture("playthrough_9_garage_again.png");
    EXPECT_GT(LettersOf(shot, money), 20);
}

} // namespace
} // namespace wc::test
