/*
 * Feeds simulated touches and keys to the UI event system and counts what each widget receives.
 * Touch or Input::InjectKey puts the input in and Frame lets the event system act on it, so a
 * Frame comes between an input and its check. A touch belongs to the widget it began on until it
 * ends, and the tests probe that bond by sliding, hiding and overlapping widgets. PointerRecorder
 * does the counting; the Button tests use a ClickTarget instead, whose operations are called by
 * name.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputBinding.h"
#include "platform/ui/Text.h"

namespace wc::test {
namespace {

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, PressAndReleaseOnAButtonReachOnlyThatButton) {
    PointerRecorder& throttle = Pressable("Throttle", {1100, 150});
    PointerRecorder& brake = Pressable("Brake", {980, 150});
    Touch(0, TouchPhase::Began, {1100, 150});
    Frame();
    EXPECT_EQ(throttle.downs, 1);
    EXPECT_EQ(brake.downs, 0);
    Touch(0, TouchPhase::Ended, {1100, 150});
    Frame();
    EXPECT_EQ(throttle.ups, 1);
    EXPECT_EQ(throttle.clicks, 1);
    EXPECT_EQ(brake.downs + brake.ups + brake.clicks, 0);
}

TEST_F(EventSystemTest, TwoThumbsHoldTwoButtons) {
    PointerRecorder& left = Pressable("Left", {120, 150});
    PointerRecorder& throttle = Pressable("Throttle", {1100, 150});
    // The finger ids 1 and 2 tell the touches apart, so ending touch 1 can release Left alone.
    Touch(1, TouchPhase::Began, {120, 150});
    Frame();
    Touch(2, TouchPhase::Began, {1100, 150});
    Frame();
    EXPECT_TRUE(left.held());
    EXPECT_TRUE(throttle.held());
    Touch(1, TouchPhase::Ended, {120, 150});
    Frame();
    EXPECT_FALSE(left.held());
    EXPECT_TRUE(throttle.held()) << "lifting one thumb leaves the other button held";
    // Five frames with no new touch event: the finger still counts as down, and downs stays at 1.
    Frames(5);
    EXPECT_EQ(throttle.downs, 1) << "a held finger presses once";
}

TEST_F(EventSystemTest, ATouchStaysWithTheWidgetItBeganOn) {
    PointerRecorder& throttle = Pressable("Throttle", {1100, 150});
    PointerRecorder& brake = Pressable("Brake", {980, 150});
    Touch(0, TouchPhase::Began, {1100, 150});
    Frame();
    // Moves the finger from Throttle's position to Brake's. Throttle gets this as a drag because
    // it took the Began.
    Touch(0, TouchPhase::Moved, {980, 150});
    Frame();
    EXPECT_EQ(throttle.drags, 1);
    EXPECT_EQ(brake.downs + brake.drags, 0) << "sliding onto another button does not press it";
    Touch(0, TouchPhase::Ended, {980, 150});
    Frame();
    EXPECT_EQ(throttle.ups, 1) << "the release reaches the widget wherever the finger is";
    EXPECT_EQ(throttle.clicks, 0) << "but a click needs the release on it";
    EXPECT_EQ(brake.ups + brake.clicks, 0);
}

TEST_F(EventSystemTest, TheWidgetDrawnOnTopTakesTheTouch) {
    // Both widgets cover (640, 360); Above is made later and is the one expected on top.
    PointerRecorder& below = Pressable("Below", {640, 360}, {300, 300});
    GameObject& overlayObject = Widget("Above", {640, 360}, {100, 100});
    PointerRecorder& above = *overlayObject.AddComponent<PointerRecorder>();
    Touch(0, TouchPhase::Began, {640, 360});
    Frame();
    EXPECT_EQ(above.downs, 1);
    EXPECT_EQ(below.downs, 0);
    // The first touch has to end before finger 0 can begin another one.
    Touch(0, TouchPhase::Ended, {640, 360});
    Frame();
    overlayObject.GetComponent<Image>()->raycastTarget = false;
    Touch(0, TouchPhase::Began, {640, 360});
    Frame();
    EXPECT_EQ(below.downs, 1) << "a graphic that takes no hits lets the touch through";
}

TEST_F(EventSystemTest, ALabelOnAButtonPassesTheTouchToTheButton) {
    GameObject& button = Widget("Wheelie", {900, 300}, {160, 160});
    // Only the button has a recorder, so a hit on the label has to climb to its parent to be
    // counted.
    PointerRecorder& rec = *button.AddComponent<PointerRecorder>();
    GameObject& label = Widget("Label", {80, 80}, {160, 160}, &button);
    label.GetComponent<Image>()->raycastTarget = true;  // even a hit on the child goes to the handler above it
    Touch(0, TouchPhase::Began, {900, 300});
    Frame();
    EXPECT_EQ(rec.downs, 1);
}

TEST_F(EventSystemTest, AButtonHiddenWhileHeldIsReleased) {
    PointerRecorder& left = Pressable("Left", {120, 150});
    Touch(1, TouchPhase::Began, {120, 150});
    Frame();
    ASSERT_TRUE(left.held());
    // No Ended is sent here, so the release has to come from the widget going inactive. The real
    // Ended later must neither raise ups to 2 nor count as a click, though the finger then lifts
    // over a visible button.
    left.gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(left.ups, 1) << "a hidden button must not stay pressed";
    left.gameObject().SetActive(true);
    Touch(1, TouchPhase::Ended, {120, 150});
    Frame();
    EXPECT_EQ(left.ups, 1) << "the finger already let go of it";
    EXPECT_EQ(left.clicks, 0);
}

TEST_F(EventSystemTest, TouchesOutsideEveryWidgetReachNobody) {
    PointerRecorder& b = Pressable("Throttle", {1100, 150});
    // The touch begins over nothing and so has no owner; moving onto Throttle and lifting there
    // doesn't give it one.
    Touch(0, TouchPhase::Began, {400, 500});
    Frame();
    Touch(0, TouchPhase::Moved, {1100, 150});
    Frame();
    Touch(0, TouchPhase::Ended, {1100, 150});
    Frame();
    EXPECT_EQ(b.downs + b.ups + b.clicks + b.drags, 0);
    EXPECT_FALSE(scene().System<EventSystem>().IsPointerOverUI({400, 500}));
    EXPECT_TRUE(scene().System<EventSystem>().IsPointerOverUI({1100, 150}));
}

TEST_F(EventSystemTest, AKeyBindingHoldsTheWidgetLikeAFinger) {
    PointerRecorder& throttle = Pressable("Throttle", {1100, 150});
    throttle.gameObject().AddComponent<InputBinding>()->key = "W";
    Frame();
    // The key stays down for four frames, the next one and the three of Frames(3), yet counts as
    // one press. Its release also gives a click, as a finger lifted on the widget would.
    Input::InjectKey(KeyCode::W, true);
    Frame();
    EXPECT_TRUE(throttle.held());
    Frames(3);
    Input::InjectKey(KeyCode::W, false);
    Frame();
    EXPECT_FALSE(throttle.held());
    EXPECT_EQ(throttle.downs, 1);
    EXPECT_EQ(throttle.clicks, 1);
}

TEST_F(EventSystemTest, AMisnamedBindingIsReported) {
    LogCapture log;
    // Shift is not a name the binding accepts. The error has to quote it, so the wrong entry can
    // be found from the log.
    Pressable("Throttle", {1100, 150}).gameObject().AddComponent<InputBinding>()->key = "Shift";
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Shift\""));
}

// A target for bound calls, with one operation of each arity.
class ClickTarget final : public Behaviour {
    WC_COMPONENT(ClickTarget)
public:
    int entered = 0;
    // Starts at -1 so that a missing call, or one that passes 0, can't be taken for SetManobra(2).
    int stunt = -1;
    void EnterBike() { ++entered; }
    void SetManobra(int id) { stunt = id; }
    // Registers the names that onClickCalls uses; the test's NoSuchOp is not among them and is
    // reported as an error.
    void Reflect(Reflector& r) override {
        r.Op("EnterBike", &ClickTarget::EnterBike);
        r.Op("SetManobra", &ClickTarget::SetManobra);
    }
};

TEST_F(EventSystemTest, AButtonRunsItsBoundCallsOnClick) {
    ClickTarget& target = *scene().CreateGameObject("Rider").AddComponent<ClickTarget>();
    GameObject& g = Widget("EnterBike", {1000, 500}, {120, 120});
    auto* button = g.AddComponent<Button>();
    // An entry is Type.Operation with an optional argument in brackets, so the second one calls
    // SetManobra with 2. The target sits on a separate object, Rider, and is found in the scene by
    // its type.
    button->onClickCalls = {"ClickTarget.EnterBike", "ClickTarget.SetManobra(2)"};
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });
    Frame();
    Touch(0, TouchPhase::Began, {1000, 500});
    Frame();
    EXPECT_EQ(target.entered, 0) << "a press alone is no click";
    EXPECT_TRUE(button->isHeld());
    // color is the set value and drawColor the one shown. They differ while the button is held and
    // are equal again after the release.
    EXPECT_NE(g.GetComponent<Image>()->drawColor(), g.GetComponent<Image>()->color) << "a held button shows it";
    Touch(0, TouchPhase::Ended, {1000, 500});
    Frame();
    EXPECT_EQ(target.entered, 1);
    EXPECT_EQ(target.stunt, 2);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(g.GetComponent<Image>()->drawColor(), g.GetComponent<Image>()->color);
}

TEST_F(EventSystemTest, BrokenBoundCallsAreReportedAndTheOthersStillRun) {
    ClickTarget& target = *scene().CreateGameObject("Rider").AddComponent<ClickTarget>();
    GameObject& g = Widget("EnterBike", {1000, 500}, {120, 120});
    auto* button = g.AddComponent<Button>();
    // The broken entries come first: unknown type, unknown operation, no Type.Operation form. The
    // good one is last, so entered reaches 1 only if a failure doesn't end the list.
    button->onClickCalls = {"NoSuchType.EnterBike", "ClickTarget.NoSuchOp", "not a call", "ClickTarget.EnterBike"};
    LogCapture log;
    // Click runs the bound calls directly, so this test needs no touch and no frame.
    button->Click();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"not a call\": expected Type.Operation"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no NoSuchType in the scene"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no operation NoSuchOp"));
    EXPECT_EQ(target.entered, 1);
}

} // namespace
} // namespace wc::test
