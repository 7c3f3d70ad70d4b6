// The garage played from a fresh saved state: the starting balance, buying and unlocking bikes,
// selecting and playing, the launch and play counters.
#include "Scripts/GameManager.h"
#include "Scripts/MotoCustonsRef.h"
#include "platform/core/Log.h"
#include "platform/services/AdPanel.h"
#include "platform/services/AppServices.h"
#include "platform/services/RatingDialog.h"
#include "platform/ui/Text.h"
#include "scenarios/GarageFixture.h"

namespace wc::test {
namespace {

// Plays the garage from prepared store values and checks that the store, the buttons on show and
// the notification text agree after each press. A test usually writes its starting values, loads
// the garage scene, pages to a bike and presses its button; where an advert decides the outcome,
// it lets the network answer and closes the panel first. The store outlives a reload of the scene
// within one test, which is how the tests tell what lasts between visits from what is reset.
std::string NotifyText(GarageTest& t) { return t.Widget("Notify/NotifyText").GetComponent<Text>()->text; }

TEST_F(GarageTest, TheFirstStartGrantsEightThousandOnceAndAReturnKeepsWhatWasEarned) {
    // With no values given the store is empty, which is what makes this a first start and brings
    // the grant.
    OpenGarage();
    EXPECT_EQ(store->GetInt("Money"), 8000);
    EXPECT_EQ(store->GetInt("FirstTime"), 1);
    EXPECT_EQ(Widget("Hud/MoneyPill/Money").GetComponent<Text>()->text, "8,000.00");
    PageTo(0);
    Press("Screens/Garage/Buy");
    PlaySeconds(2);  // the purchase's advert
    Tap(*scene().Find("InterstitialAd/Card/Close"));
    Press("Screens/Garage/InGarage");
    Press("Screens/Garage/PlayFromGarage");
    ASSERT_TRUE(PlayUntilScene("Game", 10));
    PlayFrames(2);
    // The purchase took 5000 of the 8000, leaving 3000, and these 731 make the 3731 expected
    // below.
    store->SetInt("Money", store->GetInt("Money") + 731);  // a wheelie's pay
    GameManager::instance->ToMainMenu();
    ASSERT_TRUE(PlayUntilScene("MainMenu", 10));
    PlayFrames(2);
    EXPECT_EQ(store->GetInt("Money"), 3731) << "a return to the garage never resets the balance";
    EXPECT_EQ(Widget("Hud/MoneyPill/Money").GetComponent<Text>()->text, "3,731.00");
}

TEST_F(GarageTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int balance;
        bool bought;
    };
    for (const Case c : {Case{5000, true}, Case{4999, false}}) {
        SCOPED_TRACE(c.balance);
        // Both cases share one store, and the first leaves the bike owned; without this the second
        // would find no Buy button.
        store->DeleteKey("Bike_0");
        OpenGarage({{"FirstTime", 1}, {"Money", c.balance}});
        PageTo(0);
        ASSERT_TRUE(Shown("Screens/Garage/Buy"));
        EXPECT_EQ(Widget("Screens/Garage/Buy/Label").GetComponent<Text>()->text, "R$ 5,000.00");
        Press("Screens/Garage/Buy");
        if (c.bought) {
            EXPECT_EQ(store->GetInt("Money"), 0) << "exactly the price leaves nothing";
            EXPECT_EQ(store->GetInt("Bike_0"), 1);
            EXPECT_EQ(NotifyText(*this), "Moto comprada com sucesso.");
            EXPECT_TRUE(Shown("Screens/Garage/InGarage"));
        } else {
            EXPECT_EQ(NotifyText(*this), "Dinheiro insuficiente.");
            EXPECT_EQ(store->GetInt("Money"), 4999);
            EXPECT_EQ(store->GetInt("Bike_0"), 0);
            EXPECT_TRUE(Shown("Screens/Garage/Buy"));
            // The first case cannot be affected by this check: only the refused purchase must
            // leave the screen free of adverts.
            EXPECT_FALSE(AdPanel::anyOpen()) << "no advert for a purchase that did not happen";
        }
    }
}

TEST_F(GarageTest, ABikeWithAPriceAndAnAdvertIsBoughtWithMoney) {
    OpenGarage({{"FirstTime", 1}, {"Money", 30000}});
    // Index 4 is reached by pressing Next, and the balance equals the price, so a purchase with
    // money leaves exactly 0.
    PageTo(4);
    EXPECT_TRUE(Shown("Screens/Garage/Buy"));
    EXPECT_FALSE(Shown("Screens/Garage/WatchAd"));
    EXPECT_FALSE(Shown("Screens/Garage/Next")) << "the last bike has no next";
    Press("Screens/Garage/Buy");
    EXPECT_EQ(store->GetInt("Money"), 0);
    EXPECT_EQ(store->GetInt("Bike_4"), 1);
}

TEST_F(GarageTest, AnAdvertBikeUnlocksWithTheAdvertsRewardAndLocksAgainAtTheNextStart) {
    OpenGarage();
    PageTo(1);
    ASSERT_TRUE(Shown("Screens/Garage/WatchAd"));
    Press("Screens/Garage/WatchAd");
    EXPECT_TRUE(scene().Find("LoadingAd")->activeSelf()) << "the advert loads behind the overlay";
    // Asking for the advert unlocks nothing yet; the bike is granted once the panel has been shown
    // and closed.
    EXPECT_EQ(store->GetInt("Bike_1"), 0);
    PlaySeconds(0.5);
    ASSERT_TRUE(AdPanel::anyOpen());
    EXPECT_FALSE(scene().Find("LoadingAd")->activeSelf());
    Tap(*scene().Find("InterstitialAd/Card/Close"));
    PlaySeconds(0.2);
    EXPECT_EQ(store->GetInt("Bike_1"), 1);
    EXPECT_EQ(NotifyText(*this), "Moto desbloqueada com sucesso.");
    EXPECT_TRUE(Shown("Screens/Garage/InGarage"));
    Press("Screens/Garage/InGarage");
    EXPECT_EQ(store->GetInt("Bike_Selected"), 1);

    // Loads the scene again on the same store, which counts as the next start. The lock returns,
    // but the selection stays on bike 1.
    OpenGarage();
    EXPECT_EQ(store->GetInt("Bike_1"), 0) << "advert bikes are lent for one visit";
    EXPECT_EQ(store->GetInt("Bike_Selected"), 1);
    Press("Screens/Home/Play");
    // The selection points to a bike that is locked again, so Play must not start the game with
    // it.
    EXPECT_EQ(menu().currentScreen(), 1) << "no owned bike selected: the catalogue opens";
    EXPECT_TRUE(Shown("Screens/Garage/WatchAd"));
}

TEST_F(GarageTest, ALinkBikeIsUnlockedAtOnceAndTheLinkOpened) {
    OpenGarage();
    PageTo(3);
    ASSERT_TRUE(Shown("Screens/Garage/VideoLink")) << "the video site's link shows its own button";
    EXPECT_FALSE(Shown("Screens/Garage/PhotoLink"));
    Press("Screens/Garage/VideoLink");
    EXPECT_EQ(store->GetInt("Bike_3"), 1);
    EXPECT_EQ(NotifyText(*this), "Abrindo URL para desbloqueio.");
    EXPECT_TRUE(Shown("Screens/Garage/InGarage"));
    // The opener writes its file in its own time, so the test waits for the file before reading
    // it.
    ASSERT_TRUE(WaitForFile(opened())) << "the link went to the opener";
    EXPECT_EQ(ReadFile(opened().string()), ServiceSettings::Current().links.at("video"));
}

TEST_F(GarageTest, SelectingAndPlayingStartsTheCityWithThatBikeAndItsLook) {
    // The paint is stored as bytes in text: "255,0,0" becomes red 1 and green 0 on the spawned
    // bike.
    OpenGarage({{"FirstTime", 1}, {"Bike_2", 1}, {"2_ColorPrimary", "255,0,0"}});
    PageTo(2);
    ASSERT_TRUE(Shown("Screens/Garage/InGarage"));
    Press("Screens/Garage/InGarage");
    EXPECT_TRUE(Shown("Screens/Garage/Selected"));
    EXPECT_EQ(store->GetInt("Bike_Selected"), 2);
    Press("Screens/Garage/PlayFromGarage");
    EXPECT_TRUE(Shown("Loading"));
    ASSERT_TRUE(PlayUntilScene("Game", 10));
    // Two more frames after the scene becomes active, before the bike is looked for.
    PlayFrames(2);
    EXPECT_EQ(store->GetInt("PlayClickCount"), 1);
    auto bikes = scene().FindObjectsOfType<MotoCustonsRef>();
    ASSERT_EQ(bikes.size(), 1u) << "the game-scene manager spawned the selected bike";
    EXPECT_EQ(bikes[0]->indexBike, 2);
    // rfind with position 0 matches at the start only, so this is a prefix test that allows a
    // suffix on the spawned object's name.
    EXPECT_EQ(bikes[0]->gameObject().name.rfind("Bike_Veloz", 0), 0u) << bikes[0]->gameObject().name;
    EXPECT_FLOAT_EQ(bikes[0]->atualpColor.g, 0) << "the saved paint came along";
    EXPECT_FLOAT_EQ(bikes[0]->atualpColor.r, 1);
}

TEST_F(GarageTest, EveryFifthPlayShowsAnInterstitialWhoseRewardStartsTheGame) {
    for (int press = 1; press <= 5; ++press) {
        SCOPED_TRACE(press);
        // Each round goes back to the garage without clearing the store, so the play counter
        // carries on from 1 to 4.
        OpenGarage({{"FirstTime", 1}, {"Bike_0", 1}, {"Bike_Selected", 0}});
        Press("Screens/Home/Play");
        if (press < 5) {
            EXPECT_EQ(store->GetInt("PlayClickCount"), press);
            EXPECT_TRUE(PlayUntilScene("Game", 10)) << "presses 1 to 4 load at once";
            continue;
        }
        // The fifth press sets the counter back to 0 and shows the advert instead of loading.
        // Closing it presses Play again, which leaves 1 and starts the game.
        EXPECT_EQ(store->GetInt("PlayClickCount"), 0);
        EXPECT_FALSE(Shown("Loading"));
        PlaySeconds(0.6);
        ASSERT_TRUE(AdPanel::anyOpen());
        Tap(*scene().Find("InterstitialAd/Card/Close"));
        PlaySeconds(0.2);
        EXPECT_EQ(store->GetInt("PlayClickCount"), 1) << "the reward's own press counts one";
        EXPECT_TRUE(PlayUntilScene("Game", 10));
    }
}

TEST_F(GarageTest, LaunchesThreeNineAndTwelveAskForAReviewAndEveryFifthExpiresTheDrone) {
    struct Case {
        int launch;
        bool review;
        bool droneKept;
    };
    // Launch 6 is there to show that not each multiple of three asks for a review, and 13 that the
    // drone is kept when nothing is due.
    for (const Case c : {Case{3, true, true}, Case{5, false, false}, Case{6, false, true}, Case{9, true, true},
                         Case{10, false, false}, Case{12, true, true}, Case{13, false, true}}) {
        SCOPED_TRACE(c.launch);
        // Loading the garage adds one to the counter, so the value before the wanted launch is
        // stored: 2 for launch 3.
        OpenGarage({{"TimesLaunched", c.launch - 1}, {"HasDrone", 1}});
        EXPECT_EQ(store->GetInt("TimesLaunched"), c.launch);
        // Longer than the 0.3 s review latency the fixture sets, so a dialog that is due has
        // opened by now.
        PlaySeconds(0.5);
        EXPECT_EQ(RatingDialog::isOpen(), c.review);
        EXPECT_EQ(store->GetInt("HasDrone"), c.droneKept ? 1 : 0);
    }
}

TEST_F(GarageTest, TheReviewDialogTakesTheStarsAndASecondFlowWhileItIsOpenIsLogged) {
    OpenGarage({{"TimesLaunched", 2}});
    PlaySeconds(0.5);
    ASSERT_TRUE(RatingDialog::isOpen());
    // Capture starts after the first flow has opened its dialog, so the error found below comes
    // from the second request.
    LogCapture log;
    menu().StartCoroutine(menu().RequestReviews());
    PlaySeconds(0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error requesting review flow: DialogAlreadyOpen"));
    Tap(*scene().Find("RatingDialog/Card/Star4"));
    EXPECT_EQ(scene().FindObjectOfType<RatingDialog>()->stars, 4);
    Tap(*scene().Find("RatingDialog/Card/Send"));
    EXPECT_FALSE(RatingDialog::isOpen());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Error launching review flow"));
}

TEST_F(GarageTest, TheAppServicesCheckRunsInTheBackgroundAndLogsItsOutcome) {
    // The capture has to exist before the garage loads, because the check starts with the scene
    // and its early silence is tested too.
    LogCapture log;
    OpenGarage();
    EXPECT_FALSE(log.Contains(LogLevel::Info, "analytics ativo")) << "the check has not answered yet";
    PlaySeconds(0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Wheelie Services: analytics ativo."));
    // The two flags fail separately: the first one false gives an invalid result, the second one
    // false a missing one.
    EXPECT_EQ(AppServices::Check(false, true), DependencyStatus::UnavailableInvalid);
    EXPECT_EQ(AppServices::Check(true, false), DependencyStatus::UnavailableMissing);
    EXPECT_EQ(DependencyStatusName(AppServices::Check(true, false)), "UnavailableMissing");
}

TEST_F(GarageTest, TheBannerStandsAtTheTopOnceTheNetworkIsReady) {
    OpenGarage();
    EXPECT_EQ(scene().Find("BannerAd"), nullptr);
    PlaySeconds(1.2);
    GameObject* banner = scene().Find("BannerAd/Strip");
    ASSERT_NE(banner, nullptr);
    // Screen coordinates grow upwards here, so the top edge of the 1280 by 720 screen is y = 720.
    const ScreenRect r = banner->GetComponent<UIRect>()->screenRect();
    EXPECT_NEAR(r.max.y, 720, 1) << "flush with the top of the screen";
    EXPECT_EQ(scene().FindObjectsOfType<AdPanel>().size(), 0u);
}

} // namespace
} // namespace wc::test
