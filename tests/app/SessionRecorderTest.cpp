// A recorded session comes back as a script that replays the same touches and keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Script.h"
#include "app/SessionRecorder.h"
#include "platform/input/Input.h"

namespace wc {
namespace {

// Three captured frames must give exactly four steps: touch and key down, nothing, then touch and
// key up.
TEST(SessionRecorderTest, WritesTouchesAndKeysAsAReplayableScript) {
    const auto path = std::filesystem::temp_directory_path() / "wc-recorded-session.json";
    // Input is shared by the whole process, so it is cleared here and again at the end to keep
    // tests from affecting each other.
    Input::Reset();
    SessionRecorder recorder(path.string(), "Game", 42, 1.0 / 60);

    Input::BeginFrame();
    Input::InjectTouch(1, TouchPhase::Began, Vec2{900, 400});
    Input::InjectKey(KeyCode::LeftShift, true);
    // Capture runs between BeginFrame and EndFrame, while the frame's injected input is current;
    // its argument becomes the step's "at".
    recorder.Capture(0.5);
    Input::EndFrame();

    Input::BeginFrame();  // the finger rests: nothing to record
    recorder.Capture(0.6);
    Input::EndFrame();

    Input::BeginFrame();
    Input::InjectTouch(1, TouchPhase::Ended, Vec2{900, 400});
    Input::InjectKey(KeyCode::LeftShift, false);
    recorder.Capture(1.0);
    Input::EndFrame();
    // The script is read back only after Finish, whose 2.0 becomes "until".
    ASSERT_TRUE(recorder.Finish(2.0));

    const Script s = LoadScript(path.string());
    EXPECT_EQ(s.scene, "Game");
    EXPECT_EQ(s.seed, 42u);
    EXPECT_DOUBLE_EQ(s.until, 2.0);
    // A fifth step would mean the resting finger at 0.6 was recorded.
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].kind, StepKind::Touch);
    EXPECT_EQ(s.steps[0].touchPhase, "began");
    EXPECT_EQ(s.steps[0].x, 900);
    EXPECT_EQ(s.steps[1].kind, StepKind::KeyDown);
    EXPECT_EQ(s.steps[1].name, "LeftShift");
    EXPECT_EQ(s.steps[2].touchPhase, "ended");
    EXPECT_DOUBLE_EQ(s.steps[2].at, 1.0);
    EXPECT_EQ(s.steps[3].kind, StepKind::KeyUp);
    std::filesystem::remove(path);
    Input::Reset();
}

} // namespace
} // namespace wc
