/*
 * Feeds raw key, mouse, touch and gamepad events into Input and checks what a frame's code would
 * read back. Input is global state, so the fixtures reset it around each test. Injected events can
 * be read at once; EndFrame followed by BeginFrame then drops edges, finished touches and
 * movement, and lets through releases held back from the frame before. The key axes also need
 * elapsed time, so AxisFrames runs Runtime::Frame inside the input frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace wc {
namespace {

// Plays one frame of input as the frame loop does: the frame's code reads between the two calls.
struct InputFrames : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    void Next() {
        Input::EndFrame();
        Input::BeginFrame();
    }
};

// Names must match in full and in case, and a refused name appears in quotes in the message.
TEST(KeyCodeTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const char* name : {"LeftShift", "W", "UpArrow", "Space", "Alpha1", "F1", "Return", "Escape"})
        EXPECT_EQ(KeyName(FromName(name)), name);
    try {
        FromName("Shift");
        FAIL() << "an unknown key name was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"Shift\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(FromName(""), std::invalid_argument);
    EXPECT_THROW(FromName("leftshift"), std::invalid_argument) << "names are case-sensitive";
}

TEST_F(InputFrames, TouchGoesThroughItsPhasesWithDeltas) {
    Input::InjectTouch(3, TouchPhase::Began, {100, 200});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Next();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(3, TouchPhase::Moved, {110, 205});
    // Two moves, from (100, 200) by way of (110, 205) to (130, 215), give one delta of (30, 15)
    // measured from the frame's start.
    Input::InjectTouch(3, TouchPhase::Moved, {130, 215});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, 15})) << "moves within a frame add up";
    Next();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2::zero());
    // Lifting carries a position too: from (130, 215) to (140, 215) the last delta is (10, 0), and
    // the ended touch can be read until the frame closes.
    Input::InjectTouch(3, TouchPhase::Ended, {140, 215});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 0}));
    Next();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, TapWithinOneFrameIsSeenOverTwoFrames) {
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    // The finger is already up again, but the frame's code must still see Began; Ended is held
    // back for the next frame.
    Input::InjectTouch(1, TouchPhase::Ended, {5, 5});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Next();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Next();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, TwoFingersAreIndependent) {
    Input::InjectTouch(1, TouchPhase::Began, {100, 100});
    Input::InjectTouch(2, TouchPhase::Began, {900, 100});
    Next();
    // GetTouch takes a place in the list and not a finger id: finger 2 is at index 1, and once it
    // has gone that index is out of range.
    Input::InjectTouch(2, TouchPhase::Ended, {900, 100});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Next();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputFrames, FingersThatAreNotDownCannotMoveOrLift) {
    EXPECT_THROW(Input::InjectTouch(7, TouchPhase::Moved, {1, 1}), std::invalid_argument);
    EXPECT_THROW(Input::InjectTouch(7, TouchPhase::Ended, {1, 1}), std::invalid_argument);
    // After Began the finger is down, so a second Began is refused while Stationary is accepted.
    Input::InjectTouch(7, TouchPhase::Began, {1, 1});
    EXPECT_THROW(Input::InjectTouch(7, TouchPhase::Began, {1, 1}), std::invalid_argument);
    EXPECT_NO_THROW(Input::InjectTouch(7, TouchPhase::Stationary, {1, 1}));
}

TEST_F(InputFrames, TheLeftMouseButtonIsFingerZero) {
    Input::InjectMouseMove({50, 60});
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not touching";
    // Pressing button 0 starts a touch as well as a mouse press; mouse moves then count as that
    // finger moving.
    Input::InjectMouseButton(0, true, {50, 60});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Next();
    Input::InjectMouseMove({80, 60});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), (Vec2{80, 60}));
    Input::InjectMouseButton(1, true, {80, 60});
    EXPECT_EQ(Input::touchCount(), 1) << "only the left button is a finger";
    Input::InjectMouseButton(0, false, {80, 60});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputFrames, KeyEdgesLastOneFrameAndAQuickPressIsNotLost) {
    Input::InjectKey(KeyCode::LeftShift, true);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    Next();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    Input::InjectKey(KeyCode::LeftShift, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    Next();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftShift));

    Input::InjectKey(KeyCode::Space, true);
    // Press and release fall in one frame: the down edge shows first and the up edge is put off to
    // the next, so the two are not seen together.
    Input::InjectKey(KeyCode::Space, false);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    Next();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputFrames, ReleaseAllLetsGoOfKeysAndFingers) {
    Input::InjectKey(KeyCode::W, true);
    Input::InjectTouch(2, TouchPhase::Began, {10, 10});
    Next();
    Input::ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // Canceled, not Ended, tells a forced release apart from a finger that was lifted; the touch
    // goes with the next frame, as an ended one does.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Next();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The axes step with the last frame's real time, so each case runs whole frames of the runtime.
struct AxisFrames : InputFrames {
    void SetUp() override {
        // The base set-up has to be called by hand, because this override replaces it; TearDown
        // undoes the two in reverse order.
        InputFrames::SetUp();
        Runtime::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        InputFrames::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Runtime::Frame(0.1);
            Input::EndFrame();
        }
    }
};

TEST_F(AxisFrames, RawAxesFollowTheKeysAndSmoothedOnesGlide) {
    // Frames of 0.1 s here: the key axes reach full in 0.1 s and fall back to zero in 33 ms, so a
    // released key stops feeding the bike's throttle within a few frames.
    Input::InjectKey(KeyCode::D, true);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    Frames(1);  // the first frame has no elapsed time yet
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1) << "full within a tenth of a second";
    Input::InjectKey(KeyCode::D, false);
    Input::InjectKey(KeyCode::LeftArrow, true);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Full in 0.1 s means 1 unit per frame here. Without the snap the axis would go from 1 to 0;
    // starting from 0 it gets to -1 in this one frame.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1) << "a reversal snaps through zero";
    Input::InjectKey(KeyCode::LeftArrow, false);
    // Falling takes 33 ms from full, about 3 units in a 0.1 s frame, so from -1 the step must stop
    // at 0 or it would come out near 2.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "back to zero at once, never past it";
    Input::InjectKey(KeyCode::W, true);
    Input::InjectKey(KeyCode::S, true);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0) << "opposite keys cancel";
    EXPECT_THROW(Input::GetAxis("Throttle"), std::invalid_argument);
}

TEST_F(InputFrames, GamepadStickDrivesTheAxesPastItsDeadZone) {
    Input::InjectGamepadStick(0, {0.8f, -0.1f});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0) << "no gamepad connected";
    Input::SetGamepadConnected(true);
    Input::InjectGamepadStick(0, {0.8f, -0.1f});
    // No frame runs between injection and reading, so the stick is not smoothed. The dead zone
    // works on the two axes separately: -0.1 reads as 0 while 0.8 passes unscaled.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.8f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0) << "inside the dead zone";
    Input::InjectGamepadButton(GamepadButton::A, true);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    Input::SetGamepadConnected(false);
    Next();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A)) << "unplugging releases everything";
    EXPECT_EQ(Input::gamepadLeftStick(), Vec2::zero());
}

} // namespace
} // namespace wc
