// The pause menu, the settings panel, the way back to the main menu, the phone's restart, the drone
// view and the balance on the HUD, played in the "Game" scene as a player plays them.
#include <gtest/gtest.h>

#include "Scripts/BalanceReadout.h"
#include "Scripts/Cellphone.h"
#include "Scripts/GameManager.h"
#include "Scripts/MoneyText.h"
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "app/NamePath.h"
#include "app/ScriptInput.h"
#include "platform/anim/Animator.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenarios/GameSession.h"

namespace wc {
namespace {

const std::string kPause = "PauseCanvas/PauseMenu";
const std::string kSettings = kPause + "/SettingsCard";

PostProcessProfile& Effects(test::GameSession& game) {
    return *game.Widget("PostProcessing").GetComponent<PostProcessVolume>()->profile;
}

TEST(PauseMenu, EscapeOpensThePauseMenuAndTheSettingsSlideInsideIt) {
    test::GameSession game;
    Animator& animator = *game.Widget(kPause).GetComponent<Animator>();
    const float hiddenX = game.Widget(kPause + "/PauseCard").GetComponent<UIRect>()->anchoredPosition.x;
    game.Key("Escape");
    EXPECT_TRUE(animator.GetBool("InMenu"));
    game.Seconds(0.5);
    EXPECT_GT(game.Widget(kPause + "/PauseCard").GetComponent<UIRect>()->anchoredPosition.x, hiddenX + 400) << "slid in";
    EXPECT_EQ(Time::timeScale(), 1) << "the pause menu does not stop the game";
    game.Tap(kPause + "/PauseCard/OpenSettings");
    EXPECT_TRUE(animator.GetBool("FullRed"));
    game.Seconds(0.5);
    EXPECT_TRUE(game.Widget(kSettings).GetComponent<UIRect>()->screenRect().max.x <= 1280);
    game.Tap(kSettings + "/SettingsBack");
    EXPECT_FALSE(animator.GetBool("FullRed"));
    game.Tap(kPause + "/PauseCard/Resume");
    EXPECT_FALSE(animator.GetBool("InMenu"));
    game.Seconds(0.5);
    EXPECT_LT(game.Widget(kPause + "/PauseCard").GetComponent<UIRect>()->screenRect().max.x, 0) << "out of sight";
}

TEST(Settings, AFreshInstallLoadsTheDefaultsAndWritesAllSixKeys) {
    test::GameSession game;
    Store& store = game.store();
    for (const char* key : {"Texturas", "Sombras", "RenderDistance", "ControllMode", "AmbientOcclusion", "Bloom"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt("Texturas", -1), 0);
    EXPECT_EQ(store.GetInt("Sombras", -1), 1);
    EXPECT_EQ(store.GetInt("RenderDistance", -1), 1);
    EXPECT_EQ(store.GetInt("ControllMode", -1), 1);
    EXPECT_EQ(store.GetInt("AmbientOcclusion", -1), 0);
    EXPECT_EQ(store.GetInt("Bloom", -1), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadowResolution(), ShadowResolution::Low);
    EXPECT_EQ(QualitySettings::shadowDistance(), 18);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    EXPECT_EQ(Camera::main()->farClipPlane, 350);
    EXPECT_TRUE(MobileController::instance->IsOnArrows) << "arrow buttons: the GRAU button shows on a fresh install";
    EXPECT_FALSE(Effects(game).ambientOcclusion()->active);
    EXPECT_FALSE(Effects(game).bloom()->active);
}

TEST(Settings, EachChoiceChangesWhatTheRendererAndTheControlsDo) {
    test::GameSession game;
    game.Key("Escape");
    game.Tap(kPause + "/PauseCard/OpenSettings");
    game.Seconds(0.5);
    auto choose = [&](const std::string& toggle) { game.Tap(kSettings + "/" + toggle); };
    choose("DistanceGroup/Distance0");
    EXPECT_EQ(Camera::main()->farClipPlane, 200);
    choose("DistanceGroup/Distance2");
    EXPECT_EQ(Camera::main()->farClipPlane, 500);
    EXPECT_EQ(game.store().GetInt("RenderDistance", -1), 2);
    EXPECT_FALSE(game.Widget(kSettings + "/DistanceGroup/Distance0").GetComponent<Toggle>()->isOn) << "one choice a group";
    choose("ShadowGroup/Shadow0");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::shadowDistance(), 0);
    choose("ShadowGroup/Shadow2");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadowResolution(), ShadowResolution::High);
    EXPECT_EQ(QualitySettings::shadowDistance(), 30);
    choose("TextureGroup/Texture2");
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    EXPECT_EQ(game.store().GetInt("Texturas", -1), 2);
    choose("ControlGroup/Control0");
    EXPECT_FALSE(MobileController::instance->IsOnArrows);
    EXPECT_EQ(game.store().GetInt("ControllMode", -1), 0);
    choose("AmbientOcclusion");
    EXPECT_TRUE(Effects(game).ambientOcclusion()->active);
    EXPECT_EQ(game.store().GetInt("AmbientOcclusion", -1), 1);
    choose("Bloom");
    EXPECT_TRUE(Effects(game).bloom()->active);
    choose("Bloom");
    EXPECT_FALSE(Effects(game).bloom()->active);
    EXPECT_EQ(game.store().GetInt("Bloom", -1), 0);
    QualitySettings::Reset();
}

TEST(Settings, SavedChoicesComeBackAtTheNextStart) {
    test::GameSession game(Json{{"Texturas", 1}, {"Sombras", 2}, {"RenderDistance", 0}, {"ControllMode", 0}, {"AmbientOcclusion", 1}, {"Bloom", 1}});
    EXPECT_TRUE(game.Widget(kSettings + "/TextureGroup/Texture1").GetComponent<Toggle>()->isOn);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    EXPECT_EQ(QualitySettings::shadowDistance(), 30);
    EXPECT_EQ(Camera::main()->farClipPlane, 200);
    EXPECT_FALSE(MobileController::instance->IsOnArrows);
    EXPECT_TRUE(Effects(game).ambientOcclusion()->active);
    EXPECT_TRUE(Effects(game).bloom()->active);
    QualitySettings::Reset();
}

TEST(PauseMenu, TheMainMenuButtonFillsTheBarToAHundredPercentThenLandsInTheMainMenu) {
    test::GameSession game;
    game.Key("Escape");
    game.Seconds(0.4);
    game.Tap(kPause + "/PauseCard/ToMainMenu");
    GameObject& screen = game.Widget("PauseCanvas/LoadingScreen");
    EXPECT_TRUE(screen.activeSelf());
    const Text* percent = game.Widget("PauseCanvas/LoadingScreen/LoadingPercent").GetComponent<Text>();
    const Image* bar = game.Widget("PauseCanvas/LoadingScreen/LoadingBar").GetComponent<Image>();
    float lastFill = -1;
    bool sawFull = false;
    int fullFrames = 0;
    for (int i = 0; i < 600 && SceneManager::activeScene()->name() == "Game"; ++i) {
        EXPECT_GE(bar->fillAmount, lastFill) << "the bar only rises";
        lastFill = bar->fillAmount;
        if (percent->text == "100%") {
            sawFull = true;
            ++fullFrames;
        }
        game.Frames(1);
    }
    EXPECT_EQ(SceneManager::activeScene()->name(), "MainMenu");
    EXPECT_TRUE(sawFull);
    EXPECT_NEAR(fullFrames * test::GameSession::kFrame, 0.6, 0.1) << "the full bar stays up 0.6 s before the switch";
    EXPECT_EQ(lastFill, 1);
}

// Stands in for the advert layer: the restart advert "closes" at once and grants its reward.
class InstantAdverts final : public Behaviour {
public:
    std::string_view typeName() const override { return "MonetizationManager"; }
    std::vector<std::string> requested;
    void ShowInterstitialAd(std::string type) {
        requested.push_back(type);
        if (type == "RestartScene") Cellphone::instance->ReloadScene();
    }
    void Reflect(Reflector& r) override { r.Op("ShowInterstitialAd", &InstantAdverts::ShowInterstitialAd); }
};

TEST(PhoneRestart, TheRestartAppLandsInAFreshGameAfterItsAdvert) {
    test::GameSession game;
    // The scene's own advert layer, when it has one, makes way for the stand-in.
    for (Component* c : game.scene().AllComponents(true))
        if (c->typeName() == "MonetizationManager") game.scene().Destroy(*c);
    game.Frames(1);
    auto* adverts = game.scene().CreateGameObject("Adverts").AddComponent<InstantAdverts>();
    GameObject* oldBike = GameManager::instance->spawnedBike();
    game.Tap("TouchControls/PhoneButton");
    game.Seconds(1.5);
    game.Tap("PhoneCanvas/PhoneDock/Phone/Screen/Home/AppReiniciar");
    ASSERT_EQ(adverts->requested, std::vector<std::string>{"RestartScene"});
    EXPECT_TRUE(game.Widget("PauseCanvas/LoadingScreen").activeSelf());
    const Ref<Text> percent = game.Widget("PauseCanvas/LoadingScreen/LoadingPercent").GetComponent<Text>();
    bool sawPart = false;
    for (int i = 0; i < 600 && SceneManager::activeScene()->name() == "Game" && GameManager::instance &&
                    GameManager::instance->spawnedBike() == oldBike;
         ++i) {
        if (const Text* p = percent.get(); p && p->text != "0%" && p->text != "100%") sawPart = true;
        game.Frames(1);
    }
    EXPECT_TRUE(sawPart) << "the percentage rises with the load of the scene's parts";
    game.Frames(3);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Game");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(GameManager::instance->spawnedBike(), nullptr);
    EXPECT_FALSE(game.Widget("PauseCanvas/LoadingScreen").activeSelf()) << "a fresh scene, loading screen hidden";
    EXPECT_FALSE(Cellphone::instance->isOpen());
}

TEST(DroneView, WithoutTheDroneOnlyThePurchaseOfferShows) {
    test::GameSession game;
    MobileController& hub = *MobileController::instance;
    game.Tap("TouchControls/Drone");
    EXPECT_TRUE(game.Widget("PauseCanvas/BuyDrone").activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(hub.droneController->activeSelf());
    EXPECT_TRUE(hub.Minimap->activeSelf());
    EXPECT_FALSE(BikeCamera::instance->droneMode);
    game.Tap("TouchControls/Drone");
    EXPECT_FALSE(game.Widget("PauseCanvas/BuyDrone").activeSelf());
    EXPECT_FALSE(GameManager::instance->droneOpen());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(DroneView, TheOfferClosesItselfAfterItsCountdownAndTheButtonOpensItAgain) {
    test::GameSession game;
    game.Tap("TouchControls/Drone");
    GameObject& offer = game.Widget("PauseCanvas/BuyDrone");
    EXPECT_EQ(game.Widget("PauseCanvas/BuyDrone/BuyDroneCountdown").GetComponent<Text>()->text, "15s");
    game.Seconds(15.5);
    EXPECT_FALSE(offer.activeSelf());
    game.Tap("TouchControls/Drone");
    EXPECT_TRUE(offer.activeSelf()) << "one press opens the offer again";
}

TEST(DroneView, WithTheDroneTimeStandsStillAndOnlyTheDroneControlsShow) {
    test::GameSession game(Json{{"HasDrone", 1}});
    MobileController& hub = *MobileController::instance;
    game.Seconds(1);
    MotoController& bike = *game.scene().FindObjectOfType<MotoController>();
    game.Tap("TouchControls/Drone");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(BikeCamera::instance->droneMode);
    EXPECT_FALSE(hub.Minimap->activeSelf());
    EXPECT_TRUE(hub.droneController->activeSelf());
    EXPECT_TRUE(hub.droneButtonsAd->activeSelf());
    EXPECT_TRUE(Effects(game).depthOfField()->active);
    EXPECT_FALSE(game.Widget("PauseCanvas/BuyDrone").activeSelf());
    EXPECT_FALSE(game.Widget("PhoneCanvas/PhoneDock/Phone").activeSelf()) << "the phone makes way";
    const Vec3 parked = bike.transform().position();
    game.Seconds(5);
    EXPECT_EQ(bike.transform().position(), parked) << "the bike does not move while the game is frozen";
    EXPECT_EQ(game.Widget("TouchControls/Settings").GetComponent<Image>()->color.a, 0);
    EXPECT_EQ(game.Widget("TouchControls/Balance").GetComponent<Text>()->color.a, 0);
    EXPECT_GT(game.Widget("TouchControls/DronePanel").GetComponent<Image>()->color.a, 0) << "the drone's own controls stay";

    // The focus slider sets the depth of field's focus.
    Slider& focus = *game.Widget("TouchControls/DronePanel/FocusSlider").GetComponent<Slider>();
    focus.SetValue(33);
    EXPECT_EQ(Effects(game).depthOfField()->focusDistance, 33);

    game.Tap("TouchControls/DronePanel/CloseDrone");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(BikeCamera::instance->droneMode);
    EXPECT_TRUE(hub.Minimap->activeSelf());
    EXPECT_FALSE(hub.droneController->activeSelf());
    EXPECT_FALSE(Effects(game).depthOfField()->active);
    EXPECT_GT(game.Widget("TouchControls/Settings").GetComponent<Image>()->color.a, 0);
    EXPECT_TRUE(game.Widget("PhoneCanvas/PhoneDock/Phone").activeSelf());
}

TEST(DroneView, ADroneFlownBeyondFiftyFiveMetresFromItsTargetClosesTheView) {
    test::GameSession game(Json{{"HasDrone", 1}});
    game.Tap("TouchControls/Drone");
    ASSERT_TRUE(GameManager::instance->droneOpen());
    BikeCamera& camera = *BikeCamera::instance;
    camera.transform().SetPosition(camera.target->position() + Vec3{0, 5, 54});
    game.Frames(2);
    EXPECT_TRUE(GameManager::instance->droneOpen()) << "54 m is still in reach";
    camera.transform().SetPosition(camera.target->position() + Vec3{0, 5, 60});
    game.Frames(2);
    EXPECT_FALSE(GameManager::instance->droneOpen());
    EXPECT_FALSE(camera.droneMode);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(Hud, TheBalanceShowsTheMoneyALandedWheeliePaid) {
    test::GameSession game(Json{{"ControllMode", 1}});
    const Text& balance = *game.Widget("TouchControls/Balance").GetComponent<Text>();
    const Text& gain = *game.Widget("TouchControls/BalanceGain").GetComponent<Text>();
    EXPECT_EQ(balance.text, "R$ " + MoneyText(0));
    MobileController& hub = *MobileController::instance;
    CallName("ThirdPersonController.EnterBike", Json::array());
    game.Seconds(2);
    hub.ToggleEngineButton();
    game.Seconds(0.5);
    PressObject(hub.forward->gameObject(), true);
    game.Seconds(2.5);
    // The clutch pops after 0.43 s and the front rises at about 45 degrees a second: a second and a
    // quarter on the button makes a wheelie that pays a few reais.
    PressObject(hub.wheelie->gameObject(), true);
    game.Seconds(1.25);
    PressObject(hub.wheelie->gameObject(), false);
    for (int i = 0; i < 360 && game.store().GetInt("Money", 0) == 0; ++i) game.Frames(1);
    const int paid = game.store().GetInt("Money", 0);
    ASSERT_GT(paid, 0) << "the wheelie paid nothing";
    game.Seconds(0.15);
    EXPECT_EQ(gain.text, "+R$ " + MoneyText(paid)) << "the reward flashes beside the balance";
    game.Seconds(1);
    EXPECT_EQ(balance.text, "R$ " + MoneyText(paid)) << "counted up to the new balance";
}

} // namespace
} // namespace wc
