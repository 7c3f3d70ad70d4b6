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
#include "platform/services/AdPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenarios/BikeHarness.h"
#include "scenarios/GameSession.h"
#include "support/HumanThumbs.h"

namespace wc {
namespace {

// Widget paths from a root object of the scene. kSettings is built from kPause, so it has to stay
// below it: globals in one source file are initialised in the order they are written.
const std::string kPause = "PauseCanvas/PauseMenu";
const std::string kSettings = kPause + "/SettingsCard";

// Looks the profile up afresh on each call, so a test reads the effects of the scene that is
// active at that moment. The object is found through Widget, which throws when the path is absent;
// the component and its profile are used unchecked.
PostProcessProfile& Effects(test::GameSession& game) {
    return *game.Widget("PostProcessing").GetComponent<PostProcessVolume>()->profile;
}

TEST(PauseMenu, EscapeOpensThePauseMenuAndTheSettingsSlideInsideIt) {
    test::GameSession game;
    Animator& animator = *game.Widget(kPause).GetComponent<Animator>();
    // Taken before Escape is pressed, as the baseline for the slide: half a second later the card
    // must have moved more than 400 units to the right of it.
    const float hiddenX = game.Widget(kPause + "/PauseCard").GetComponent<UIRect>()->anchoredPosition.x;
    game.Key("Escape");
    EXPECT_TRUE(animator.GetBool("InMenu"));
    game.Seconds(0.5);
    EXPECT_GT(game.Widget(kPause + "/PauseCard").GetComponent<UIRect>()->anchoredPosition.x, hiddenX + 400) << "slid in";
    EXPECT_EQ(Time::timeScale(), 1) << "the pause menu does not stop the game";
    game.Tap(kPause + "/PauseCard/OpenSettings");
    EXPECT_TRUE(animator.GetBool("FullRed"));
    game.Seconds(0.5);
    // The card's right edge has to lie within the 1280-wide screen, which proves the settings have
    // slid fully into view on that side and not just that the animator flag is set.
    EXPECT_TRUE(game.Widget(kSettings).GetComponent<UIRect>()->screenRect().max.x <= 1280);
    game.Tap(kSettings + "/SettingsBack");
    EXPECT_FALSE(animator.GetBool("FullRed"));
    game.Tap(kPause + "/PauseCard/Resume");
    EXPECT_FALSE(animator.GetBool("InMenu"));
    game.Seconds(0.5);
    // A right edge below x = 0 puts the whole card past the left side of the screen.
    EXPECT_LT(game.Widget(kPause + "/PauseCard").GetComponent<UIRect>()->screenRect().max.x, 0) << "out of sight";
}

// The session is given no stored values, so the six keys can come only from the game's own
// start-up, which has run by the time the constructor returns from its two frames.
TEST(Settings, AFreshInstallLoadsTheDefaultsAndWritesAllSixKeys) {
    test::GameSession game;
    Store& store = game.store();
    for (const char* key : {"Texturas", "Sombras", "RenderDistance", "ControllMode", "AmbientOcclusion", "Bloom"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // The fallback of -1 lies outside the expected values, so a missing key cannot pass for a
    // stored 0.
    EXPECT_EQ(store.GetInt("Texturas", -1), 0);
    EXPECT_EQ(store.GetInt("Sombras", -1), 1);
    EXPECT_EQ(store.GetInt("RenderDistance", -1), 1);
    EXPECT_EQ(store.GetInt("ControllMode", -1), 1);
    EXPECT_EQ(store.GetInt("AmbientOcclusion", -1), 0);
    EXPECT_EQ(store.GetInt("Bloom", -1), 0);
    // Shadow choice 1 means hard shadows at low resolution out to 18. Choice 0 turns them off with
    // distance 0, and choice 2 keeps hard shadows but at high resolution out to 30, as the next
    // tests check.
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadowResolution(), ShadowResolution::Low);
    EXPECT_EQ(QualitySettings::shadowDistance(), 18);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    // The far plane follows RenderDistance: 0 gives 200, 1 gives 350 and 2 gives 500.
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
    // Each choice is a real tap at the centre of the toggle's current rectangle, so the menu has
    // to be open and the slide finished first. That is what the Escape, the tap on OpenSettings
    // and the half second above are for.
    auto choose = [&](const std::string& toggle) { game.Tap(kSettings + "/" + toggle); };
    choose("DistanceGroup/Distance0");
    EXPECT_EQ(Camera::main()->farClipPlane, 200);
    choose("DistanceGroup/Distance2");
    EXPECT_EQ(Camera::main()->farClipPlane, 500);
    EXPECT_EQ(game.store().GetInt("RenderDistance", -1), 2);
    // Distance0 was switched on a few lines up, so finding it off here shows that picking
    // Distance2 cleared it.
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
    // Bloom starts off on a fresh install, so the first tap turns it on and the second turns it
    // off again. The stored 0 is therefore a value written back by the second tap.
    choose("Bloom");
    EXPECT_TRUE(Effects(game).bloom()->active);
    choose("Bloom");
    EXPECT_FALSE(Effects(game).bloom()->active);
    EXPECT_EQ(game.store().GetInt("Bloom", -1), 0);
    // The quality settings are static and GameSession's destructor makes no call to reset them, so
    // a test that changes them puts them back itself. Otherwise the choices could carry over into
    // the next test in this process.
    QualitySettings::Reset();
}

TEST(Settings, SavedChoicesComeBackAtTheNextStart) {
    // Each value differs from its fresh-install default (0, 1, 1, 1, 0, 0 in the same order), so a
    // setting that was ignored at start-up would show. The session stores them before it loads the
    // scene.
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
    // Plain pointers into the "Game" scene. They may be read only while that scene is active, so
    // the loop tests the scene's name before each pass and nothing after the loop touches them.
    const Text* percent = game.Widget("PauseCanvas/LoadingScreen/LoadingPercent").GetComponent<Text>();
    const Image* bar = game.Widget("PauseCanvas/LoadingScreen/LoadingBar").GetComponent<Image>();
    // Starts below any real fill, so the first comparison holds even for an empty bar.
    float lastFill = -1;
    bool sawFull = false;
    int fullFrames = 0;
    // At most 600 frames, ten seconds of play, so a load that hangs ends in a failed check on the
    // scene's name and not in an endless loop.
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
    // Counts the frames that showed 100%: 0.6 s is 36 frames at 60 a second, and the tolerance
    // allows roughly 30 to 42.
    EXPECT_NEAR(fullFrames * test::GameSession::kFrame, 0.6, 0.1) << "the full bar stays up 0.6 s before the switch";
    EXPECT_EQ(lastFill, 1);
}

TEST(PauseMenu, TheWayBackToTheMainMenuFromTheDroneViewDoesNotHangOnTheFrozenClock) {
    test::GameSession game(Json{{"HasDrone", 1}});
    game.Tap("TouchControls/Drone");
    // The precondition of the whole test: with the clock not frozen here, the rest would prove
    // nothing.
    ASSERT_EQ(Time::timeScale(), 0);
    game.Key("Escape");
    // The menu has to slide in while the time scale is 0, because the next tap aims at wherever
    // the button is at that moment.
    game.Seconds(0.5);
    game.Tap(kPause + "/PauseCard/ToMainMenu");
    EXPECT_EQ(Time::timeScale(), 1) << "the drone view closes first";
    for (int i = 0; i < 300 && SceneManager::activeScene()->name() == "Game"; ++i) game.Frames(1);
    EXPECT_EQ(SceneManager::activeScene()->name(), "MainMenu");
}

// The interstitial the advert layer shows, closed by the player's tap once it is up.
void WatchInterstitial(test::GameSession& game, double rewardWait = 0.3) {
    // Gives the advert up to 180 frames, three seconds, to appear, and stops as soon as a panel is
    // open.
    for (int i = 0; i < 180 && !AdPanel::anyOpen(); ++i) game.Frames(1);
    // A failed ASSERT returns from this helper alone. The calling test is marked as failed but
    // carries on with its next line.
    ASSERT_TRUE(AdPanel::anyOpen()) << "no advert came";
    game.Tap("InterstitialAd/Card/Close");
    ASSERT_FALSE(AdPanel::anyOpen());
    game.Seconds(rewardWait);  // the reward follows 0.2 s after the advert
}

TEST(PhoneRestart, TheRestartAppLandsInAFreshGameAfterItsAdvert) {
    test::GameSession game;
    // The restart goes from "Game" to "Game", so the scene's name cannot tell when it has
    // happened. A different bike can. This pointer is compared and not dereferenced, as the old
    // bike may be gone by then.
    GameObject* oldBike = GameManager::instance->spawnedBike();
    game.Tap("TouchControls/PhoneButton");
    game.Seconds(1.5);
    game.Tap("PhoneCanvas/PhoneDock/Phone/Screen/Home/AppReiniciar");
    // With a wait of 0 no frame runs after the advert closes, so the loop below sees the loading
    // screen from its start.
    WatchInterstitial(game, 0);
    // Ref handles in place of plain pointers, because these objects go away with the old scene
    // while the loop is still running. The loop checks both before reading them.
    const Ref<Text> percent = game.Widget("PauseCanvas/LoadingScreen/LoadingPercent").GetComponent<Text>();
    const Ref<GameObject> loading = &game.Widget("PauseCanvas/LoadingScreen");
    bool sawPartway = false, sawLoading = false;
    // Ends when the manager is gone or its bike is no longer the old one, which includes having no
    // bike yet, or after 600 frames.
    for (int i = 0; i < 600 && GameManager::instance && GameManager::instance->spawnedBike() == oldBike; ++i) {
        if (loading && loading->activeSelf()) sawLoading = true;
        // The two end values do not count: a text such as "40%" sets the flag, while a jump from
        // "0%" straight to "100%" leaves it false.
        if (const Text* p = percent.get(); p && p->text != "0%" && p->text != "100%") sawPartway = true;
        game.Frames(1);
    }
    // The loop can stop before the new scene has its manager or bike, so a few frames pass before
    // they are checked.
    game.Frames(3);
    EXPECT_TRUE(sawLoading) << "the loading screen came up after the advert";
    EXPECT_TRUE(sawPartway) << "the percentage rises with the load of the scene's parts";
    EXPECT_EQ(SceneManager::activeScene()->name(), "Game");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(GameManager::instance->spawnedBike(), nullptr);
    EXPECT_FALSE(game.Widget("PauseCanvas/LoadingScreen").activeSelf()) << "a fresh scene, loading screen hidden";
    EXPECT_FALSE(Cellphone::instance->isOpen());
}

TEST(DroneView, WatchingTheOffersAdvertUnlocksTheDroneAndOpensIt) {
    test::GameSession game;
    game.Tap("TouchControls/Drone");
    game.Tap("PauseCanvas/BuyDrone/WatchAdvert");
    // The default wait of 0.3 s outlasts the 0.2 s delay of the reward, so the unlock has been
    // stored and the view opened when the checks run.
    WatchInterstitial(game);
    EXPECT_EQ(game.store().GetInt("HasDrone", 0), 1);
    EXPECT_TRUE(GameManager::instance->droneOpen());
    EXPECT_TRUE(BikeCamera::instance->droneMode);
    EXPECT_EQ(Time::timeScale(), 0);
    game.Tap("TouchControls/DronePanel/CloseDrone");
    EXPECT_FALSE(game.Widget("PauseCanvas/BuyDrone").activeSelf()) << "closing the view closes the offer with it";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(DroneView, WithoutTheDroneOnlyThePurchaseOfferShows) {
    test::GameSession game;
    MobileController& hub = *MobileController::instance;
    game.Tap("TouchControls/Drone");
    EXPECT_TRUE(game.Widget("PauseCanvas/BuyDrone").activeSelf());
    // The offer leaves the clock running; it is the drone view itself that freezes it.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(hub.droneController->activeSelf());
    EXPECT_TRUE(hub.Minimap->activeSelf());
    EXPECT_FALSE(BikeCamera::instance->droneMode);
    // The same button works as a switch: a second press while the offer is up closes it.
    game.Tap("TouchControls/Drone");
    EXPECT_FALSE(game.Widget("PauseCanvas/BuyDrone").activeSelf());
    EXPECT_FALSE(GameManager::instance->droneOpen());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(DroneView, TheOfferClosesItselfAfterItsCountdownAndTheButtonOpensItAgain) {
    test::GameSession game;
    game.Tap("TouchControls/Drone");
    GameObject& offer = game.Widget("PauseCanvas/BuyDrone");
    // The tap has already run two frames, and the label still shows the full fifteen seconds.
    EXPECT_EQ(game.Widget("PauseCanvas/BuyDrone/BuyDroneCountdown").GetComponent<Text>()->text, "15s");
    game.Seconds(15.5);
    EXPECT_FALSE(offer.activeSelf());
    // Since a press closes an open offer, an offer that timed out must also count as closed. If it
    // did not, this press would be spent on closing it and a second one would be needed.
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
    // Compared exactly after five seconds' worth of frames, with no tolerance: at time scale 0 not
    // even a small drift is accepted.
    const Vec3 parked = bike.transform().position();
    game.Seconds(5);
    EXPECT_EQ(bike.transform().position(), parked) << "the bike does not move while the game is frozen";
    // The other controls are checked by the alpha of their colour, not by whether their objects
    // are active.
    EXPECT_EQ(game.Widget("TouchControls/Settings").GetComponent<Image>()->color.a, 0);
    EXPECT_EQ(game.Widget("TouchControls/Balance").GetComponent<Text>()->color.a, 0);
    EXPECT_GT(game.Widget("TouchControls/DronePanel").GetComponent<Image>()->color.a, 0) << "the drone's own controls stay";

    // The focus slider sets the depth of field's focus.
    Slider& focus = *game.Widget("TouchControls/DronePanel/FocusSlider").GetComponent<Slider>();
    // No frame runs between setting the slider and reading the focus, so the change has to reach
    // the effect at once.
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
    // Five up and 54 along is about 54.2 m from the target, just inside the limit of 55. The
    // second position, at about 60.2 m, is clearly beyond it.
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
    test::BikeRide ride(0, true, "Game");
    const Text& balance = *ride.scene->Find("TouchControls/Balance")->GetComponent<Text>();
    const Text& gain = *ride.scene->Find("TouchControls/BalanceGain")->GetComponent<Text>();
    // Read before the ride, so that what the wheelie paid can be worked out as a difference; the
    // amount depends on how the ride went.
    const int before = ride.store().GetInt("Money", 0);
    EXPECT_EQ(balance.text, "R$ " + MoneyText(before));
    ride.MountAndStart();
    test::HumanThumbs thumbs(0.2, 7);
    MobileController& hub = *ride.hub;
    // Gets the bike up to speed first. The thumbs then balance it by its pitch for three seconds,
    // and they let go until the stored money rises, since the payment comes with the landing.
    ASSERT_GT(ride.Until([&] { return ride.Speed() >= 25; }, 20, [&] { thumbs.Hold(hub, true, false, ride.now()); }), 0);
    ride.Seconds(3, [&] { thumbs.Play(hub, ride.Pitch(), ride.now()); });
    ASSERT_GT(ride.Until([&] { return ride.store().GetInt("Money", 0) > before; }, 4,
                         [&] { thumbs.LetGo(hub, ride.now()); }), 0) << "the wheelie paid nothing";
    const int paid = ride.store().GetInt("Money", 0) - before;
    // Short on purpose: the flash has to be up while the balance is still counting. A longer wait
    // would let the count finish and fail the second check.
    ride.Seconds(0.15);
    EXPECT_EQ(gain.text, "+R$ " + MoneyText(paid)) << "the reward flashes beside the balance";
    EXPECT_NE(balance.text, "R$ " + MoneyText(before + paid)) << "counting up, not there at once";
    ride.Seconds(1);
    EXPECT_EQ(balance.text, "R$ " + MoneyText(before + paid)) << "counted up to the new balance";
    ride.Seconds(2);
    EXPECT_EQ(gain.text, "") << "the flash is over";
}

} // namespace
} // namespace wc
