// Long randomised play over both scenes, as a restless player plays: taps on whatever button is on the
// screen (menus, garage, phone, bets, adverts, the way back and forth between the scenes), the joystick
// dragged about, keys held, stakes typed. Every frame the world must stay sound: no pose or velocity is
// NaN or infinite, nothing falls below the world, and the balance never goes below 0 and moves only by
// the game's own payments and prices. Resident memory must not grow over the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "Scripts/Cellphone.h"
#include "Scripts/CellphoneRules.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Random.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

namespace wc::test {
namespace {

// Five minutes of game time a seed; WC_SOAK_MINUTES plays longer (the benchmark's long soak).
int FramesPerCase() {
    const char* minutes = std::getenv("WC_SOAK_MINUTES");
    const int asked = minutes ? std::atoi(minutes) : 0;
    return (asked > 0 ? std::min(asked, 600) : 5) * 60 * 60;
}
// The lowest street is at 0; the rescue trigger under the map catches whatever falls well before this.
constexpr float kBelowTheWorld = -60;
// The city's far corners lie within this of the origin; a body beyond it has been flung away.
constexpr float kBeyondTheWorld = 5000;
constexpr int kStartingBalance = 8000;
// Growth of resident memory allowed from the second visit of the city to the last: the allocator's own
// slack, not a leaked scene (a leak of the city would be tens of megabytes a visit).
constexpr long kMemorySlackKiB = 24 * 1024;

const char* const kKeys[] = {"W", "S", "LeftArrow", "RightArrow", "Space", "LeftShift", "E", "F",
                             "C",  "G", "H", "L", "M", "P", "Q", "T", "V", "Return", "Escape"};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

class SoakTest : public GarageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        ::setenv("XDG_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
        DeviceClock::Fix(LocalTime{2026, 12, 23, 18, 30, 0});
        Random::Seed(static_cast<std::uint32_t>(GetParam()));
        dice.seed(static_cast<unsigned>(GetParam()) * 7919u + 13u);
    }
    void TearDown() override {
        Input::Reset();
        DeviceClock::Unfix();
        GarageTest::TearDown();
    }

    // One frame, with what the player's fingers and keys do at its start, then the checks.
    void Frame(const std::function<void()>& input = {}) {
        Remember();
        Input::BeginFrame();
        if (input) input();
        Runtime::Frame(1.0 / 60.0);
        Input::EndFrame();
        ++frames;
        if (ThirdPersonController* rider = ThirdPersonController::instance.get(); rider && rider->inMoto) ++framesRiding;
        Check();
    }
    void Frames(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) Frame();
    }

    // What may be paid on the coming frame, read before it runs.
    void Remember() {
        balanceBefore = store->GetInt("Money", 0);
        firstStartBefore = store->GetInt("FirstTime", 0) == 0;
        wheeliePays.clear();
        tripPay = 0;
        betRunningBefore = false;
        multiplier = 0;
        Scene* s = SceneManager::activeScene();
        if (!s) return;
        for (MotoController* bike : s->FindObjectsOfType<MotoController>(true))
            wheeliePays.insert(static_cast<long long>(std::floor(bike->RewardGrau())));
        if (Cellphone* phone = Cellphone::instance.get()) {
            tripPay = static_cast<long long>(phone->tripPay()) * 5;
            betRunningBefore = phone->betRunning();
            multiplier = phone->chosenMultiplier();
        }
    }

    void Check() {
        Scene* s = SceneManager::activeScene();
        ASSERT_NE(s, nullptr) << "no scene after frame " << frames;
        for (RigidBody* body : s->FindObjectsOfType<RigidBody>()) {
            const std::string where = body->gameObject().path() + " in \"" + s->name() + "\" at frame " +
                                      std::to_string(frames);
            ASSERT_TRUE(Finite(body->position()) && Finite(body->rotation())) << where << ": pose not finite";
            ASSERT_TRUE(Finite(body->velocity()) && Finite(body->angularVelocity())) << where << ": velocity not finite";
            ASSERT_GT(body->position().y, kBelowTheWorld) << where << ": lost below the world";
            ASSERT_LT(Vec3::Distance(body->position(), Vec3::zero()), kBeyondTheWorld) << where << ": flung away";
        }
        if (frames % 60 == 0) CheckEveryTransform(*s);
        CheckBalance(*s);
    }

    void CheckEveryTransform(const Scene& s) {
        for (Transform* t : s.FindObjectsOfType<Transform>(true))
            ASSERT_TRUE(Finite(t->position()) && Finite(t->rotation()))
                << t->gameObject().path() << " not finite at frame " << frames;
    }

    void CheckBalance(const Scene& s) {
        const int now = store->GetInt("Money", 0);
        ASSERT_GE(now, 0) << "balance below 0 at frame " << frames << " in \"" << s.name() << "\"";
        const long long delta = static_cast<long long>(now) - balanceBefore;
        if (delta == 0) return;
        ++payments;
        if (firstStartBefore && now == kStartingBalance) return;  // the garage's gift on the first start
        if (delta < 0) {
            if (MainMenu* garage = MainMenu::instance.get()) {
                for (const MainMenu::Vehicle& v : garage->motos)
                    if (v.value == -delta) return;  // a bike bought at its price
            }
            if (Cellphone* phone = Cellphone::instance.get(); phone && !betRunningBefore && phone->betRunning()) {
                stake = static_cast<int>(-delta);  // a stake placed
                return;
            }
            FAIL() << "balance fell by " << -delta << " for nothing the game sells, at frame " << frames;
        }
        if (wheeliePays.count(delta) || delta == tripPay) return;
        if (stake > 0 && delta == BetPayBack(stake, multiplier)) return;
        FAIL() << "balance grew by " << delta << " which no wheelie, trip or bet paid, at frame " << frames << " in \""
               << s.name() << "\"";
    }

    // A tap on a button on the screen, held as a thumb holds it.
    void TapSomeButton() {
        std::vector<Button*> buttons;
        for (Button* b : scene().FindObjectsOfType<Button>())
            if (b->interactable && b->GetComponent<UIRect>()) buttons.push_back(b);
        if (buttons.empty()) return Frames(10);
        Button* b = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(dice)];
        const ScreenRect r = b->GetComponent<UIRect>()->screenRect();
        const Vec2 at{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        Frame([at] { Input::InjectTouch(kThumbFinger, TouchPhase::Began, at); });
        Frames(Between(3, 20));
        Frame([at] { Input::InjectTouch(kThumbFinger, TouchPhase::Ended, at); });
        Frames(Between(5, 40));
    }

    // A riding control (throttle, brake, wheelie, clutch, steering) held down a while by a second finger.
    void HoldSomeControl() {
        std::vector<MobileButtonHandler*> controls;
        for (MobileButtonHandler* h : scene().FindObjectsOfType<MobileButtonHandler>())
            if (h->GetComponent<UIRect>()) controls.push_back(h);
        if (controls.empty()) return Frames(10);
        MobileButtonHandler* h = controls[std::uniform_int_distribution<std::size_t>(0, controls.size() - 1)(dice)];
        const ScreenRect r = h->GetComponent<UIRect>()->screenRect();
        const Vec2 at{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        const int finger = Between(1, 2);
        Frame([at, finger] { Input::InjectTouch(finger, TouchPhase::Began, at); });
        Frames(Between(20, 600));
        Frame([at, finger] { Input::InjectTouch(finger, TouchPhase::Ended, at); });
    }

    // The stick pushed somewhere and held there for a while.
    void DragTheStick() {
        std::vector<Joystick*> sticks = scene().FindObjectsOfType<Joystick>();
        if (sticks.empty()) return Frames(10);
        const ScreenRect r = sticks.front()->GetComponent<UIRect>()->screenRect();
        const Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        std::uniform_real_distribution<float> push(-1, 1);
        const Vec2 to{centre.x + push(dice) * r.width(), centre.y + push(dice) * r.height()};
        constexpr int kStickFinger = 3;
        Frame([centre] { Input::InjectTouch(kStickFinger, TouchPhase::Began, centre); });
        Frame([to] { Input::InjectTouch(kStickFinger, TouchPhase::Moved, to); });
        Frames(Between(30, 400));
        Frame([to] { Input::InjectTouch(kStickFinger, TouchPhase::Ended, to); });
    }

    void HoldSomeKey() {
        const KeyCode key = FromName(kKeys[Between(0, static_cast<int>(std::size(kKeys)) - 1)]);
        Frame([key] { Input::InjectKey(key, true); });
        Frames(Between(2, 300));
        Frame([key] { Input::InjectKey(key, false); });
    }

    // A stake (or nonsense) typed into whatever field has the focus.
    void TypeSomething() {
        static const char* const kTexts[] = {"100", "5", "250", "999999999", "-40", "abc", "0", "1e9", ""};
        const std::string text = kTexts[Between(0, static_cast<int>(std::size(kTexts)) - 1)];
        Frame([text] { Input::InjectText(text); });
    }

    // The widget of that name on the screen, if one is shown.
    GameObject* Shown(const std::string& name) {
        for (UIRect* rect : scene().FindObjectsOfType<UIRect>())
            if (rect->gameObject().name == name) return &rect->gameObject();
        return nullptr;
    }
    bool TapIfShown(const std::string& name) {
        GameObject* g = scene().Find(name);
        if (!g) g = Shown(name);
        if (!g || !g->activeInHierarchy()) return false;
        const ScreenRect r = g->GetComponent<UIRect>()->screenRect();
        const Vec2 at{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        Frame([at] { Input::InjectTouch(kThumbFinger, TouchPhase::Began, at); });
        Frames(6);
        Frame([at] { Input::InjectTouch(kThumbFinger, TouchPhase::Ended, at); });
        Frames(20);
        return true;
    }

    // What a player comes to the city for: on the bike, engine on, throttle and a wheelie held.
    void RideAWheelie() {
        TapIfShown("EnterBike");
        Frames(Between(60, 120));
        TapIfShown("Engine");
        GameObject* forward = Shown("Forward");
        if (!forward) return;
        const ScreenRect r = forward->GetComponent<UIRect>()->screenRect();
        const Vec2 at{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        Frame([at] { Input::InjectTouch(1, TouchPhase::Began, at); });
        Frames(Between(60, 300));
        Frame([] { Input::InjectKey(KeyCode::LeftShift, true); });
        Frames(Between(20, 240));
        Frame([] { Input::InjectKey(KeyCode::LeftShift, false); });
        Frames(Between(30, 200));
        Frame([at] { Input::InjectTouch(1, TouchPhase::Ended, at); });
    }

    // A bet on the phone's betting app, with a stake of the player's choosing, waited out.
    void PlaceABet() {
        TapIfShown("PhoneButton");
        TapIfShown("AppBlade");
        static const char* const kChoices[] = {"Bet2X", "Bet3X", "Bet8X"};
        TapIfShown(kChoices[Between(0, 2)]);
        TapIfShown("Stake");
        TypeSomething();
        TapIfShown("PlaceBet");
        Frames(Between(100, 300));
        TapIfShown("PhoneButton");
        TapIfShown("PhoneButton");
    }

    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(dice); }

    std::mt19937 dice;
    int frames = 0;
    int payments = 0;
    int framesRiding = 0;
    int balanceBefore = 0;
    bool firstStartBefore = false;
    std::set<long long> wheeliePays;
    long long tripPay = 0;
    bool betRunningBefore = false;
    int multiplier = 0;
    int stake = 0;
};

TEST_P(SoakTest, RestlessPlayKeepsTheWorldAndTheBalanceSound) {
    OpenGarage();
    std::set<std::string> scenesSeen;
    std::vector<long> residentInCity;
    int sceneSince = 0;
    bool sampled = false;
    int sceneChanges = 0;
    std::string lastScene = scene().name();
    const int framesToPlay = FramesPerCase();
    while (frames < framesToPlay && !HasFatalFailure()) {
        const int roll = Between(0, 99);
        if (roll < 10 && scene().name() == "Game") RideAWheelie();
        else if (roll < 15 && scene().name() == "Game") PlaceABet();
        else if (roll < 40) TapSomeButton();
        else if (roll < 60) HoldSomeControl();
        else if (roll < 72) DragTheStick();
        else if (roll < 87) HoldSomeKey();
        else if (roll < 92) TypeSomething();
        else Frames(Between(10, 240));
        if (scene().name() != lastScene) {
            lastScene = scene().name();
            ++sceneChanges;
            sceneSince = frames;
            sampled = false;
        }
        scenesSeen.insert(lastScene);
        // Memory is read a few seconds into each visit of the city, once its loading is over.
        if (lastScene == "Game" && !sampled && frames - sceneSince > 300) {
            residentInCity.push_back(ResidentKiB());
            sampled = true;
        }
        // A player kept too long in one place goes on through its own buttons: the garage's Play, the
        // pause menu's way back to the garage.
        const double stayed = (frames - sceneSince) / 60.0;
        if (lastScene == "MainMenu" && stayed > 20) {
            for (const char* way : {"Close", "Play", "PlayFromGarage", "CustomBack"})
                if (TapIfShown(way)) break;
        }
        if (lastScene == "Game" && stayed > 50) {
            const std::string back = "PauseCanvas/PauseMenu/PauseCard/ToMainMenu";
            TapIfShown("Close");  // an advert in the way
            if (!TapIfShown(back) && TapIfShown("TouchControls/Settings")) TapIfShown(back);
        }
    }
    RecordProperty("frames", frames);
    RecordProperty("sceneChanges", sceneChanges);
    RecordProperty("payments", payments);
    std::cout << "soak seed " << GetParam() << ": " << frames << " frames, " << sceneChanges << " scene changes, "
              << payments << " balance changes, " << framesRiding << " frames on a bike, resident in the city (MiB):";
    for (long kib : residentInCity) std::cout << " " << kib / 1024;
    std::cout << "\n";
    EXPECT_EQ(scenesSeen.size(), 2u) << "the soak must play both scenes";
    // The first visit builds what every later one reuses (templates, glyphs, the allocator's pools).
    ASSERT_GE(residentInCity.size(), 3u) << "the soak must come back to the city";
    // Something used for the first time late in the run (the first drone view, the first trailer) may
    // take its memory once; a leak takes some every visit. So the largest single step is let through.
    long largestStep = 0;
    for (std::size_t i = 2; i < residentInCity.size(); ++i)
        largestStep = std::max(largestStep, residentInCity[i] - residentInCity[i - 1]);
    // A sanitized build keeps freed memory in quarantine and finds leaks itself at exit.
    if (!WC_SANITIZED) {
        EXPECT_LT(residentInCity.back() - residentInCity[1] - largestStep, kMemorySlackKiB)
            << "resident memory grew visit after visit";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1, 2, 3, 4, 5, 6));

} // namespace
} // namespace wc::test
