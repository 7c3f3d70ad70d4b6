// The phone as a player uses it in the "Game" scene: the phone button, the delivery app and its trips,
// the notifications, the bank and the betting app, all through taps, keys and typing.
#include <gtest/gtest.h>

#include "Scripts/Cellphone.h"
#include "Scripts/MoneyText.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/ai/MinimapRoute.h"
#include "platform/services/AdPanel.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenarios/GameSession.h"

namespace wc {
namespace {

// Plays the phone through its buttons, keys and text fields in a game session made anew by each
// test, and checks the widgets, the Cellphone instance and the stored balance against each other.
// The phone is opened first and its apps are reached from the home page, so a test calls Open
// before it taps an app. Deliveries are finished by placing the rider at the destination and
// running a frame; bets are finished by letting enough game time pass for the draw. Notifications
// share one banner, whose text tells what happened last.
const std::string kPhone = "PhoneCanvas/PhoneDock/Phone";
const std::string kScreen = kPhone + "/Screen";
const std::string kHome = kScreen + "/Home";
const std::string kIfoo = kScreen + "/Ifoo";
const std::string kBlade = kScreen + "/Blade";

class PhoneTest : public ::testing::Test {
protected:
    // The wait lets the panel come to rest, so that later taps land on widgets that no longer
    // move.
    void Open(test::GameSession& game) {
        game.Tap("TouchControls/PhoneButton");
        game.Seconds(1.5);  // the panel slides up
    }
    Cellphone& phone() { return *Cellphone::instance; }
    // Inactive children are left out, so an entry that is hidden but still under the list does not
    // count as a job.
    int JobCount(test::GameSession& game) {
        int n = 0;
        for (Transform* t : game.Widget(kIfoo + "/JobList").transform().children())
            if (t->gameObject().activeSelf()) ++n;
        return n;
    }
    // Gives the text whether or not the banner is showing; a test that cares about visibility
    // checks the Notification object itself.
    std::string Banner(test::GameSession& game) {
        return game.Widget(kScreen + "/Notification/NotifyText").GetComponent<Text>()->text;
    }
    // Moves the rider without walking him there. Arrival is noticed when a frame runs, so callers
    // play at least one afterwards.
    void PutRider(Vec3 at) { ThirdPersonController::instance->transform().SetPosition(at); }
};

TEST_F(PhoneTest, ThePhoneButtonOpensThePhoneClosesTheTopAppThenThePhone) {
    test::GameSession game;
    const Transform& panel = game.Widget(kPhone).transform();
    // The panel's height tells its state: about -1155 when put away, -50 when open and -700 when
    // it peeks for a notification.
    EXPECT_NEAR(panel.localPosition().y, -1155, 1) << "put away at the start";
    Open(game);
    EXPECT_TRUE(phone().isOpen());
    EXPECT_NEAR(panel.localPosition().y, -50, 1);
    EXPECT_EQ(game.Widget(kScreen + "/StatusBar/Clock").GetComponent<Text>()->text, "18:30");
    game.Tap(kHome + "/AppBlade");
    EXPECT_TRUE(game.Widget(kBlade).activeSelf());
    game.Key("T");  // the keyboard's phone button
    EXPECT_FALSE(game.Widget(kBlade).activeSelf()) << "the first press closes the app";
    EXPECT_TRUE(phone().isOpen());
    game.Tap("TouchControls/PhoneButton");
    // The phone counts as closed at once, while the panel still needs its time to slide down.
    EXPECT_FALSE(phone().isOpen());
    game.Seconds(1.5);
    EXPECT_NEAR(panel.localPosition().y, -1155, 1);
}

TEST_F(PhoneTest, ADeliveryPaysOnArrivalWithinTwoMetresAndDrawsTheNextTrip) {
    test::GameSession game;
    MinimapRoute* route = game.scene().FindObjectOfType<MinimapRoute>();
    // The route is optional in the scene. When there is none the test adds one and gives it the
    // rider, so the minimap checks below have something to read.
    if (!route) {
        route = game.scene().CreateGameObject("Route").AddComponent<MinimapRoute>();
        route->player = &ThirdPersonController::instance->transform();
    }
    Open(game);
    game.Tap(kHome + "/AppIfoo");
    const int jobs = JobCount(game);
    EXPECT_GE(jobs, 8);
    EXPECT_LE(jobs, 11);
    // With an app open the button closes the app and not the phone, so the home page can be tapped
    // next.
    game.Tap("TouchControls/PhoneButton");
    EXPECT_FALSE(game.Widget(kIfoo).activeSelf());
    game.Tap(kHome + "/AppIfoo");
    EXPECT_EQ(JobCount(game), jobs) << "opening the app again keeps the list";

    // Taken before the service starts, because the first trip is measured and paid from where the
    // rider stands at that moment.
    const Vec3 start = ThirdPersonController::instance->transform().position();
    game.Tap(kIfoo + "/IfooStart/StartService");
    EXPECT_EQ(Banner(game), "Serviço iniciado!");
    EXPECT_FALSE(game.Widget(kIfoo + "/IfooStart").activeSelf());
    EXPECT_TRUE(game.Widget(kIfoo + "/IfooEnd").activeSelf());
    EXPECT_TRUE(ThirdPersonController::instance->bag->activeSelf()) << "the bag goes on his back";
    EXPECT_EQ(JobCount(game), jobs - 1) << "the first trip takes one job off the list";
    const Vec3 goal = phone().destination();
    EXPECT_GT(Vec3::Distance(goal, start), 1.0f);
    GameObject& marker = *game.scene().Find("DeliveryMarker");
    GameObject& blip = *game.scene().Find("DeliveryBlip");
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(blip.activeSelf());
    EXPECT_EQ(marker.transform().position(), goal);
    // The blip follows the goal in x and z but sits at a fixed height of 15.
    EXPECT_EQ(blip.transform().position(), (Vec3{goal.x, 15, goal.z}));
    EXPECT_TRUE(route->isShowing()) << "the minimap shows the way";
    EXPECT_EQ(route->destination.get(), &marker.transform());
    const int pay = phone().tripPay();
    // The trip is worth its straight distance in metres, rounded to a whole number: 37.4 m gives
    // 37. nearbyint takes a half to the even number, so 42.5 gives 42.
    EXPECT_EQ(pay, static_cast<int>(std::nearbyint(Vec3::Distance(start, goal))));

    // Standing exactly 2 m away is not there yet.
    PutRider(goal + Vec3{2, 0, 0});
    // The limit itself is outside the zone: at 2 m the trip stays open, and at 1.99 m below it
    // completes.
    game.Frames(1);
    EXPECT_EQ(game.store().GetInt("Money", 0), 0);
    EXPECT_EQ(phone().destination(), goal);

    PutRider(goal + Vec3{1.99f, 0, 0});
    game.Frames(1);
    // The money is five times the trip's value, so a 37 m trip brings 185.
    EXPECT_EQ(game.store().GetInt("Money", 0), pay * 5);
    EXPECT_EQ(Banner(game), "Entrega finalizada (R$" + MoneyText(pay * 5) + ")");
    EXPECT_EQ(JobCount(game), jobs - 2) << "the next trip takes another job";
    EXPECT_NE(phone().destination(), goal) << "the next trip starts where this one ended";
    // The new trip is measured from the old destination and not from the rider, who stands 1.99 m
    // beside it.
    EXPECT_EQ(phone().tripPay(), static_cast<int>(std::nearbyint(Vec3::Distance(goal, phone().destination()))));
    EXPECT_TRUE(marker.activeSelf());

    // Ending the service hides everything; the open trip pays nothing.
    const int money = game.store().GetInt("Money", 0);
    // Longer than the 3.9 s a notification lasts, so the delivery's message has ended before the
    // service is closed.
    game.Seconds(4);
    game.Tap(kIfoo + "/IfooEnd/EndService");
    EXPECT_EQ(Banner(game), "Serviço finalizado!");
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_FALSE(blip.activeSelf());
    EXPECT_FALSE(ThirdPersonController::instance->bag->activeSelf());
    EXPECT_TRUE(game.Widget(kIfoo + "/IfooStart").activeSelf());
    EXPECT_FALSE(route->isShowing());
    // The last destination can still be read after the service has ended, but standing on it must
    // no longer pay.
    PutRider(phone().destination());
    game.Seconds(0.5);
    EXPECT_EQ(game.store().GetInt("Money", 0), money);
}

TEST_F(PhoneTest, TheArrivalZoneIsASphereAndASingleDestinationCompletesAtOnceForNothing) {
    test::GameSession game;
    const Vec3 rider = ThirdPersonController::instance->transform().position();
    // Above the rider and beside him: 1.5 m away on the street, 2.1 m through the air.
    phone().positions = {rider + Vec3{1.5f, 1.5f, 0}};
    // The list was replaced before the service starts, so the single point is the only trip that
    // can be drawn.
    Open(game);
    game.Tap(kHome + "/AppIfoo");
    game.Tap(kIfoo + "/IfooStart/StartService");
    game.Seconds(0.5);
    // The offset is 1.5 m across and 1.5 m up, and the root of 2.25 + 2.25 is about 2.12 m. A test
    // on the ground distance alone would have counted this as an arrival.
    EXPECT_EQ(game.store().GetInt("Money", 0), 0) << "not arrived while 2.1 m away";

    // One destination where the rider already stands: each trip there completes at once and pays 0.
    game.Tap(kIfoo + "/IfooEnd/EndService");
    phone().positions = {ThirdPersonController::instance->transform().position()};
    game.Tap(kIfoo + "/IfooStart/StartService");
    EXPECT_EQ(phone().tripPay(), 0);
    game.Frames(1);
    // The balance is 0 whether the trip completed or not, so the message is what proves the
    // completion.
    EXPECT_EQ(Banner(game), "Entrega finalizada (R$" + MoneyText(0) + ")");
    EXPECT_EQ(game.store().GetInt("Money", 0), 0);
}

TEST_F(PhoneTest, TwoNotificationsASecondApartEachEndTheirOwnWay) {
    test::GameSession game;
    Open(game);
    game.Tap(kHome + "/AppIfoo");
    game.Tap(kIfoo + "/IfooStart/StartService");
    // Game time, read just after the tap that brought the first message; the moments below are
    // counted from it.
    const double first = Time::time();
    game.Seconds(1);
    game.Tap(kIfoo + "/IfooEnd/EndService");
    GameObject& banner = game.Widget(kScreen + "/Notification");
    EXPECT_EQ(Banner(game), "Serviço finalizado!") << "the second message replaces the first on the same banner";
    game.Tap("TouchControls/PhoneButton");  // closes the app
    game.Tap("TouchControls/PhoneButton");  // puts the phone away: it peeks while a notification shows
    EXPECT_FALSE(phone().isOpen());
    // Plays whole frames until the given game time, so it may overshoot by up to a frame. The
    // checks keep 0.05 s or more from the 3.9 s end.
    auto until = [&](double t) {
        while (Time::time() < t) game.Frames(1);
    };
    until(first + 3.8);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_NEAR(game.Widget(kPhone).transform().localPosition().y, -700, 5);
    // The first one ends 3.9 s after it began and takes the banner with it, though the second had a
    // second left; the second's own end hides it again.
    until(first + 3.95);
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_FALSE(phone().isPeeking());
    // The second message began about 1 s after the first, so its own end falls near 4.9 s. By 5.0
    // s it has run too, and the banner must still be hidden.
    until(first + 5.0);
    EXPECT_FALSE(banner.activeSelf());
}

class BladeTest : public PhoneTest {
protected:
    void OpenBlade(test::GameSession& game) {
        Open(game);
        game.Tap(kHome + "/AppBlade");
    }
    void Stake(test::GameSession& game, const std::string& typed) {
        // The tap gives the field the keyboard, which both the clearing and the typing need.
        game.Tap(kBlade + "/Stake");
        InputField& field = *game.Widget(kBlade + "/Stake").GetComponent<InputField>();
        // Press and release each get a frame of their own, so that the next Backspace is a new
        // press. The loop ends only when the field is empty.
        while (!field.text.empty()) {
            Input::BeginFrame();
            Input::InjectKey(KeyCode::Backspace, true);
            Runtime::Frame(test::GameSession::kFrame);
            Input::EndFrame();
            Input::BeginFrame();
            Input::InjectKey(KeyCode::Backspace, false);
            Runtime::Frame(test::GameSession::kFrame);
            Input::EndFrame();
        }
        game.Type(typed);
    }
    std::string Drawn(test::GameSession& game) { return game.Widget(kBlade + "/DrawRing/Drawn").GetComponent<Text>()->text; }
};

TEST_F(BladeTest, AWonBetPaysTheStakeTimesTheMultiplierAndALostOneTakesTheStake) {
    // Enough for the whole test: the two loops place at most 60 bets of 100, which is 6000 even if
    // all are lost.
    test::GameSession game(Json{{"Money", 100000}});
    OpenBlade(game);
    game.Tap(kBlade + "/Bet8X");
    EXPECT_EQ(game.Widget(kBlade + "/YourBet").GetComponent<Text>()->text, "Sua aposta: 8X");
    Stake(game, "100");
    bool sawWin = false, sawLoss = false;
    // The draw is random, so the test bets until it has seen both outcomes and gives up after 30
    // rounds.
    for (int bet = 0; bet < 30 && !(sawWin && sawLoss); ++bet) {
        const int before = game.store().GetInt("Money", 0);
        game.Tap(kBlade + "/PlaceBet");
        EXPECT_EQ(game.store().GetInt("Money", 0), before - 100) << "the stake is taken when the bet is placed";
        EXPECT_TRUE(phone().betRunning());
        // This tap must change nothing; if it did, the comparison with 8X below would judge the
        // wrong bet.
        game.Tap(kBlade + "/Bet3X");
        EXPECT_EQ(phone().chosenMultiplier(), 8) << "the choice is locked while the draw runs";
        game.Seconds(3.2);
        // Eleven labels at 0.3 s take at least 3.3 s, so the draw is still going at 3.2 s and is
        // over at 3.55 s.
        EXPECT_TRUE(phone().betRunning()) << "the draw shows eleven labels 0.3 s apart";
        game.Seconds(0.35);  // eleven waits, each ending on the first frame past its 0.3 s
        ASSERT_FALSE(phone().betRunning());
        const int after = game.store().GetInt("Money", 0);
        // One lucky win in ten brings an advert over the phone; the player closes it.
        if (AdPanel::anyOpen()) game.Tap("InterstitialAd/Card/Close");
        if (Drawn(game) == "8X") {
            sawWin = true;
            // The difference is counted from before the stake was taken: 100000 falls to 99900
            // when the bet is placed and ends at 100800, so a win credits 900, the stake and eight
            // times the stake.
            EXPECT_EQ(after - before, 800);
            EXPECT_EQ(Banner(game), "Você ganhou R$" + MoneyText(800) + "!");
        } else {
            sawLoss = true;
            // A loss costs the stake once, at placing; the end of the draw takes nothing more.
            EXPECT_EQ(after - before, -100);
            EXPECT_EQ(Banner(game), "Você perdeu R$" + MoneyText(100) + ".");
        }
    }
    EXPECT_TRUE(sawWin && sawLoss);

    game.Tap(kBlade + "/Bet2X");
    bool sawThree = false;
    for (int bet = 0; bet < 30 && !sawThree; ++bet) {
        const int before = game.store().GetInt("Money", 0);
        game.Tap(kBlade + "/PlaceBet");
        game.Seconds(3.6);
        if (AdPanel::anyOpen()) game.Tap("InterstitialAd/Card/Close");
        // Other results are passed over, since the case of interest is a draw above the chosen 2X.
        // It still loses, because the drawn label has to equal the choice.
        if (Drawn(game) != "3X") continue;
        sawThree = true;
        EXPECT_EQ(game.store().GetInt("Money", 0) - before, -100);
    }
    EXPECT_TRUE(sawThree);
}

TEST_F(BladeTest, AStakeThatIsNotAWholeAmountOrIsMoreThanTheBalancePlacesNoBet) {
    test::GameSession game(Json{{"Money", 500}});
    OpenBlade(game);
    // The last entry is a whole number but lies above 2147483647, the largest 32-bit int, and has
    // to be refused like the others.
    for (const char* typed : {"abc", "", "-5", "0", "99999999999"}) {
        Stake(game, typed);
        game.Tap(kBlade + "/PlaceBet");
        EXPECT_FALSE(phone().betRunning()) << typed;
        EXPECT_EQ(game.store().GetInt("Money", 0), 500) << typed;
        // The question mark still in the ring shows that no draw has begun.
        EXPECT_EQ(Drawn(game), "?") << typed;
        EXPECT_EQ(Banner(game), "Digite um valor válido para a aposta.") << typed;
    }
    // One more than the balance is a valid number, so it gets past the first check and meets the
    // second with its own message.
    Stake(game, "501");
    game.Tap(kBlade + "/PlaceBet");
    EXPECT_FALSE(phone().betRunning());
    EXPECT_EQ(Banner(game), "Você não tem dinheiro suficiente.");
    EXPECT_EQ(game.store().GetInt("Money", 0), 500);
    Stake(game, "500");
    game.Tap(kBlade + "/PlaceBet");
    // No multiplier was tapped in this test, so a bet can also run on the choice the app starts
    // with.
    EXPECT_TRUE(phone().betRunning()) << "the whole balance may be staked";
    EXPECT_EQ(game.store().GetInt("Money", 0), 0);
}

TEST_F(PhoneTest, TheBankShowsTheBalanceAsItWasWhenOpened) {
    test::GameSession game(Json{{"Money", 8000}});
    Open(game);
    game.Tap(kHome + "/AppUniBank");
    // A reference to the live widget and not a copy of its text, so the last check would notice a
    // refresh.
    const Text& balance = *game.Widget(kScreen + "/UniBank/BankHeader/Balance").GetComponent<Text>();
    EXPECT_EQ(balance.text, "R$" + MoneyText(8000));
    game.store().SetInt("Money", 9000);
    game.Frames(2);
    EXPECT_EQ(balance.text, "R$" + MoneyText(8000));
}

} // namespace
} // namespace wc
