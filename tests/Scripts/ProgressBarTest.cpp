// The countdown bar on a panel: the seconds in its text, the smooth drain of its fill, the panel hiding
// itself at zero, the restart when shown again and the pause while game time stands still.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/ProgressBar.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

TEST(CountdownFill, EasesFromTheStartFillToTheNextWholeSecond) {
    struct Case {
        float startFill, elapsed;
        int currentTime, total;
        float expected;
    } cases[] = {
        {1, 0, 15, 15, 1},                 // nothing elapsed yet
        {1, 0.5f, 15, 15, 1 - 0.5f / 15},  // half way to 14/15
        {1, 1, 15, 15, 14.0f / 15},        // the second is over
        {1, 1.7f, 15, 15, 14.0f / 15},     // time past the second does not overshoot
        {0.2f, 1, 1, 5, 0},                // the last second ends empty
        {1, 1, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CountdownFill(c.startFill, c.elapsed, c.currentTime, c.total), c.expected, 1e-6f)
            << c.startFill << " " << c.elapsed << " " << c.currentTime << "/" << c.total;
}

class ProgressBarTest : public test::SceneFixture {
protected:
    // A panel with its own plain background, a label and a filled bar under it, as the scenes build them.
    GameObject& Panel(int seconds) {
        GameObject& panel = scene().CreateGameObject("Offer");
        panel.SetActive(false);
        panel.AddComponent<Image>();
        text = scene().CreateGameObject("Seconds", &panel.transform()).AddComponent<Text>();
        bar = scene().CreateGameObject("Bar", &panel.transform()).AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->fillAmount = 0.3f;
        panel.AddComponent<ProgressBar>()->countdownTime = seconds;
        return panel;
    }
    // Frames until the text changes (at most `limit`).
    int FramesUntilTextChanges(int limit) {
        const std::string before = text->text;
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (text->text != before) return i;
        }
        return -1;
    }
    Text* text = nullptr;
    Image* bar = nullptr;
};

TEST_F(ProgressBarTest, CountsWholeSecondsDownDrainsTheBarAndHidesThePanelAtZero) {
    GameObject& panel = Panel(15);
    panel.SetActive(true);
    EXPECT_EQ(text->text, "15s");
    EXPECT_NEAR(bar->fillAmount, 1, 0.01f) << "a shown panel starts full whatever the bar showed before";
    Frames(30);
    EXPECT_NEAR(bar->fillAmount, 1 - 0.5f / 15, 0.01f) << "drains smoothly, not in steps";
    EXPECT_EQ(text->text, "15s");
    // Each second ends at the first frame with a full second accumulated: 60 or 61 frames of 1/60 s.
    const int first = 30 + FramesUntilTextChanges(40);
    EXPECT_GE(first, 60);
    EXPECT_LE(first, 62);
    EXPECT_EQ(text->text, "14s");
    EXPECT_NEAR(bar->fillAmount, 14.0f / 15, 0.002f);
    int frames = first;
    for (int left = 13; left >= 1; --left) {
        frames += FramesUntilTextChanges(70);
        EXPECT_EQ(text->text, std::to_string(left) + "s");
        EXPECT_NEAR(bar->fillAmount, left / 15.0f, 0.002f);
    }
    EXPECT_TRUE(panel.activeSelf());
    frames += FramesUntilTextChanges(70);
    EXPECT_EQ(text->text, "0s");
    EXPECT_NEAR(bar->fillAmount, 0, 0.002f);
    EXPECT_FALSE(panel.activeSelf()) << "the panel hides as the count reaches zero";
    EXPECT_GE(frames, 15 * 60) << "the dropped excess makes the count a little longer than 15 s";
    EXPECT_LE(frames, 15 * 62);
}

TEST_F(ProgressBarTest, ShowingThePanelAgainStartsOverAtTheFullCount) {
    GameObject& panel = Panel(5);
    panel.SetActive(true);
    Frames(60 * 2 + 30);
    EXPECT_EQ(text->text, "3s");
    panel.SetActive(false);
    Frames(120);
    EXPECT_EQ(text->text, "3s") << "a hidden panel's countdown stops with it";
    panel.SetActive(true);
    EXPECT_EQ(text->text, "5s");
    EXPECT_NEAR(bar->fillAmount, 1, 0.01f) << "full again, less the frame it has already counted";
    Frames(5 * 62);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(ProgressBarTest, ZeroOrNegativeCountShowsItFullAndHidesAtOnce) {
    for (int seconds : {0, -3}) {
        GameObject& panel = Panel(seconds);
        panel.SetActive(true);
        EXPECT_EQ(text->text, std::to_string(seconds) + "s");
        EXPECT_FLOAT_EQ(bar->fillAmount, 1);
        EXPECT_FALSE(panel.activeSelf());
    }
}

TEST_F(ProgressBarTest, StandsStillWhileGameTimeIsStopped) {
    GameObject& panel = Panel(3);
    panel.SetActive(true);
    Frames(30);
    const float fill = bar->fillAmount;
    Time::SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(text->text, "3s");
    EXPECT_FLOAT_EQ(bar->fillAmount, fill);
    Time::SetTimeScale(1);
    Frames(3 * 62);
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace
} // namespace wc
