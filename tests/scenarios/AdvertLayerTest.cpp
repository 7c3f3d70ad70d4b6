// The advert layer in the city: a ready advert shows at once and its reward follows 0.2 s after it
// closes; loads run behind the overlay with a 15 s time-out of game time; a spent load never blocks
// the next press.
#include "Scripts/GameManager.h"
#include "Scripts/MonetizationManager.h"
#include "platform/core/Log.h"
#include "platform/services/AdPanel.h"
#include "scenarios/GarageFixture.h"

namespace wc::test {
namespace {

// Every test starts one second into the city and works with the real manager, finding the advert
// objects by their names in the scene.
class AdvertLayerTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        OpenScene("Game");
        PlaySeconds(1);  // the network is ready, the banner up
    }
    MonetizationManager& adverts() { return *MonetizationManager::instance; }
    GameObject& overlay() { return *scene().Find("LoadingAd"); }
    // `kind` is the name of the advert's root object. The result of Find is dereferenced, so an
    // advert of that kind has to be in the scene when this is called.
    void CloseAdvert(const char* kind = "InterstitialAd") { Tap(*scene().Find(std::string(kind) + "/Card/Close")); }
};

TEST_F(AdvertLayerTest, AReadyInterstitialShowsAtOnceAndTheDroneUnlocksAFifthOfASecondAfterItCloses) {
    // "load" fetches an advert and keeps it for later without showing it.
    adverts().ShowInterstitialAd("load");
    EXPECT_TRUE(overlay().activeSelf());
    PlaySeconds(0.6);
    EXPECT_FALSE(AdPanel::anyOpen());
    EXPECT_FALSE(overlay().activeSelf());
    // The "load" press earns nothing; only a press that names a reward may change the save.
    EXPECT_EQ(store->GetInt("HasDrone"), 0);

    adverts().ShowInterstitialAd("BuyDrone");
    EXPECT_TRUE(AdPanel::anyOpen()) << "the stored advert shows without a load";
    EXPECT_FALSE(overlay().activeSelf());
    // The panel is closed directly, without playing a frame, so no game time passes before the
    // waits below. They look at 0.15 s and 0.25 s, on either side of the 0.2 s delay.
    Input::BeginFrame();
    scene().FindObjectOfType<AdPanel>()->Close();
    Input::EndFrame();
    PlaySeconds(0.15);
    EXPECT_EQ(store->GetInt("HasDrone"), 0);
    PlaySeconds(0.1);
    EXPECT_EQ(store->GetInt("HasDrone"), 1);
    EXPECT_TRUE(GameManager::instance->droneOpen());
}

TEST_F(AdvertLayerTest, TheCityHasOneBannerAtTheTop) {
    int banners = 0;
    // The comparison adds 1 or 0 for each root object, so a second banner left in the scene would
    // show up as 2.
    for (GameObject* root : scene().rootObjects()) banners += root->name == "BannerAd";
    EXPECT_EQ(banners, 1);
    const ScreenRect r = scene().Find("BannerAd/Strip")->GetComponent<UIRect>()->screenRect();
    EXPECT_NEAR(r.max.y, 720, 1);
    EXPECT_NEAR(r.center().x, 640, 1);
}

TEST_F(AdvertLayerTest, ASecondShowWhileALoadIsPendingDoesNothing) {
    adverts().ShowInterstitialAd("BuyDrone");
    ASSERT_TRUE(adverts().loadPending());
    adverts().ShowInterstitialAd("RestartScene");
    PlaySeconds(0.6);
    // One panel shows that the second press did not queue an advert of its own, and the drone
    // below shows that it did not replace the pending reward either.
    EXPECT_EQ(scene().FindObjectsOfType<AdPanel>().size(), 1u);
    EXPECT_FALSE(adverts().loadPending());
    CloseAdvert();
    PlaySeconds(0.3);
    EXPECT_EQ(store->GetInt("HasDrone"), 1) << "the advert paid the press that loaded it";
    EXPECT_EQ(SceneManager::activeScene()->name(), "Game");
}

TEST_F(AdvertLayerTest, AFailedLoadTimesOutAfterFifteenSecondsOfGameTimeAndTheNextPressTriesAgain) {
    AdNetwork::Configure(Network(0.5, 1, 1));  // every load fails
    LogCapture log;
    adverts().ShowInterstitialAd("BuyDrone");
    // Frozen game time does not count.
    Time::SetTimeScale(0);
    // By the check at the overlay, 5 + 14.8 = 19.8 s have been played but only 14.8 s of game
    // time. A timer that ignored the time scale would have run out already; the next 0.4 s take
    // game time to 15.2 s.
    PlaySeconds(5);
    Time::SetTimeScale(1);
    PlaySeconds(14.8);
    EXPECT_TRUE(overlay().activeSelf());
    EXPECT_TRUE(adverts().loadPending());
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Tempo limite"));
    PlaySeconds(0.4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tempo limite atingido: Interstitial Ad não carregou."));
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FALSE(adverts().loadPending());
    EXPECT_EQ(store->GetInt("HasDrone"), 0);

    // Loads succeed again from here, so what is tested is whether the failed one left anything
    // behind that blocks the press.
    AdNetwork::Configure(Network(0.5, 1, 0));
    adverts().ShowInterstitialAd("BuyDrone");
    EXPECT_TRUE(overlay().activeSelf()) << "a new load, not a press swallowed by the spent one";
    PlaySeconds(0.6);
    ASSERT_TRUE(AdPanel::anyOpen());
}

TEST_F(AdvertLayerTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    AdNetwork::Configure(Network(0.2, 1, 0));
    LogCapture log;
    adverts().ShowRewardedAd("BuyDrone");
    PlaySeconds(0.3);
    ASSERT_TRUE(AdPanel::anyOpen());
    // Closing after 4.5 s must not pay, while the last part of this test plays 5.1 s and does get
    // paid. The half second of waiting after the close rules out a reward that is merely late.
    PlaySeconds(4.5);
    CloseAdvert("RewardedAd");
    PlaySeconds(0.5);
    EXPECT_EQ(store->GetInt("HasDrone"), 0) << "closed half a second early";

    AdNetwork::Configure(Network(0.2, 0, 0));  // nothing to show: the time-out's own warning
    adverts().ShowRewardedAd("BuyDrone");
    PlaySeconds(15.3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tempo limite atingido: anúncio não carregou em 15 segundos."));

    AdNetwork::Configure(Network(0.2, 1, 0));
    adverts().ShowRewardedAd("BuyDrone");
    PlaySeconds(0.3);
    // Stops the test here if no advert came up, since the reward timing below would mean nothing
    // without one.
    ASSERT_TRUE(AdPanel::anyOpen());
    PlaySeconds(5.1);
    EXPECT_EQ(store->GetInt("HasDrone"), 0) << "the reward comes 0.2 s after it is earned";
    PlaySeconds(0.2);
    EXPECT_EQ(store->GetInt("HasDrone"), 1);
}

} // namespace
} // namespace wc::test
