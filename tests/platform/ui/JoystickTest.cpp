/*
 * Checks how an on-screen stick turns raw offsets, touches, a gamepad stick and a held key into a
 * direction no longer than one. The shape test calls the static function directly; the others
 * place a live stick on the fixture's canvas. Injected input is followed by Frame() before the
 * stick is read, while Hold and Release show at once. A touch takes precedence over both the
 * gamepad and the key.
 */
#include "UiFixture.h"

#include "platform/ui/Joystick.h"

namespace wc::test {
namespace {

TEST(JoystickShapeTest, LimitsLengthDropsTheDeadZoneAndKeepsAxes) {
    struct Case { Vec2 raw; AxisOptions options; Vec2 expected; };
    const Case cases[] = {
        {{0.05f, 0.05f}, AxisOptions::Both, {0, 0}},           // inside the dead zone
        {{0.5f, -0.5f}, AxisOptions::Both, {0.5f, -0.5f}},
        {{3, 4}, AxisOptions::Both, {0.6f, 0.8f}},             // beyond the rim: direction kept, length 1
        {{0.5f, 0.7f}, AxisOptions::Horizontal, {0.5f, 0}},
        {{0.5f, 0.7f}, AxisOptions::Vertical, {0, 0.7f}},
        {{NAN, 1}, AxisOptions::Both, {0, 0}},
    };
    for (const Case& c : cases) {
        // With a dead zone of 0.1, (0.05, 0.05) has length 0.07 and reads zero. A NaN on one axis
        // clears both, so the valid 1 beside it is dropped too.
        const Vec2 v = Joystick::Shape(c.raw, 0.1f, c.options);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

class JoystickTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& g = scene().CreateGameObject("Joystick", &canvasObject().transform());
        auto* r = g.AddComponent<UIRect>();
        r->SetAnchor({0, 0});
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = {200, 200};
        // Centred at (200, 200) with a half-width of 100 pixels, so a touch at x = 250 reads (250
        // - 200) / 100 = 0.5.
        r->sizeDelta = {200, 200};
        stick = g.AddComponent<Joystick>();
    }
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DraggingReadsWithinUnitRangeAndReleaseSnapsBack) {
    Touch(1, TouchPhase::Began, {250, 200});
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    // Three points lie far outside the rectangle, even off the screen; the last, at offset (0.6,
    // -0.6), has length 0.85 and is within the rim.
    for (Vec2 far : {Vec2{900, 200}, Vec2{-500, -400}, Vec2{200, 2000}, Vec2{260, 140}}) {
        Touch(1, TouchPhase::Moved, far);
        Frame();
        EXPECT_LE(std::fabs(stick->Horizontal()), 1.0f);
        EXPECT_LE(std::fabs(stick->Vertical()), 1.0f);
        EXPECT_LE(stick->Direction().magnitude(), 1.0f + 1e-5f);
    }
    Touch(1, TouchPhase::Moved, {200, 0});
    Frame();
    EXPECT_NEAR(stick->Vertical(), -1, 1e-4f) << "pulled down to the rim";
    Touch(1, TouchPhase::Ended, {200, 0});
    Frame();
    EXPECT_EQ(stick->Direction(), Vec2::zero());
}

TEST_F(JoystickTest, AHiddenStickReadsZero) {
    stick->Hold({0, -0.6f});
    EXPECT_NEAR(stick->Vertical(), -0.6f, 1e-5f);
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->Direction(), Vec2::zero()) << "a hidden stick must not keep steering";
    stick->gameObject().SetActive(true);
    stick->Hold({0.05f, 0});
    EXPECT_EQ(stick->Direction(), Vec2::zero()) << "dead zone";
    stick->Hold({1, 0});
    stick->Release();
    EXPECT_EQ(stick->Direction(), Vec2::zero());
}

TEST_F(JoystickTest, AGamepadStickDrivesItWhileNoThumbDoes) {
    stick->gamepadStick = 0;
    Input::SetGamepadConnected(true);
    Input::InjectGamepadStick(0, {0.7f, 0});
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.7f, 1e-5f);
    // 50 pixels below the centre. The gamepad still reports 0.7 to the right, so a horizontal
    // reading of 0 shows the two are not added together.
    Touch(1, TouchPhase::Began, {200, 150});
    Frame();
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f) << "the thumb wins";
    EXPECT_NEAR(stick->Horizontal(), 0, 1e-4f);
}

TEST_F(JoystickTest, AHoldKeyPullsItWhileNoThumbDoesAndLetsGoOnRelease) {
    stick->holdKey = "LeftShift";
    stick->holdValue = {0, -1};
    Input::InjectKey(KeyCode::LeftShift, true);
    Frame();
    EXPECT_NEAR(stick->Vertical(), -1, 1e-5f);
    EXPECT_TRUE(stick->heldByKey());
    Touch(1, TouchPhase::Began, {250, 200});
    Frame();
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f) << "the thumb wins";
    Touch(1, TouchPhase::Ended, {250, 200});
    // The key must go up as well, or it would pull the stick again once the finger has left.
    Input::InjectKey(KeyCode::LeftShift, false);
    Frame();
    Frame();
    EXPECT_EQ(stick->Direction(), Vec2::zero());
    EXPECT_FALSE(stick->heldByKey());
}

} // namespace
} // namespace wc::test
