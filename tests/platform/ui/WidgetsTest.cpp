/*
 * Checks the widgets from outside, as a player or a script would meet them. A typical fixture test
 * places a widget by its centre and size, with y growing upwards, hooks a listener to its event,
 * then either calls the widget or injects a touch, text or key and lets Frame deliver it. The
 * widget's state and the recorded events are compared afterwards. Colour conversion and text
 * filtering need no scene, so their cases run from plain tables.
 */
#include "UiFixture.h"

#include "platform/ui/ColorHsv.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace wc::test {
namespace {

// Alpha is not compared, so a test that cares about opacity has to check it separately.
void ExpectColour(Rgba got, Rgba want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
}

TEST(ColorHsvTest, ConvertsBothWays) {
    struct Case { Rgba rgb; Hsv hsv; };
    // Hue is a fraction of a full turn: green sits at 1/3, magenta at 5/6. White and black have no
    // hue of their own, and the table pins the 0 used for them. For (0.5, 0.25, 0.25) the value is
    // the largest channel, 0.5, and the saturation is (0.5 - 0.25) / 0.5 = 0.5.
    const Case cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1}},
        {{0, 1, 0, 1}, {1.0f / 3, 1, 1}},
        {{0, 0, 1, 1}, {2.0f / 3, 1, 1}},
        {{1, 1, 1, 1}, {0, 0, 1}},
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f}},
        {{1, 0, 1, 1}, {5.0f / 6, 1, 1}},
    };
    for (const Case& c : cases) {
        const Hsv h = RgbToHsv(c.rgb);
        EXPECT_NEAR(h.h, c.hsv.h, 1e-5f);
        EXPECT_NEAR(h.s, c.hsv.s, 1e-5f);
        EXPECT_NEAR(h.v, c.hsv.v, 1e-5f);
        ExpectColour(HsvToRgb(c.hsv), c.rgb, "HSV to RGB");
    }
    EXPECT_EQ(HsvToRgb({0.3f, 0.2f, 0.9f}).a, 1) << "a picked colour is opaque";
}

using WidgetsTest = UiFixture;

TEST_F(WidgetsTest, ColorPickerReportsTheColourItWasSetTo) {
    GameObject& g = Widget("Picker", {640, 360}, {400, 300});
    auto* picker = g.AddComponent<ColorPicker>();
    std::vector<Rgba> heard;
    picker->onColorChanged.AddListener([&](Rgba c) { heard.push_back(c); });
    for (Rgba c : {Rgba{0.8f, 0.1f, 0.3f, 1}, Rgba{1, 1, 1, 1}, Rgba{0, 0, 0, 1}, Rgba::FromBytes(4, 184, 16)}) {
        picker->SetColor(c);
        // Counted after SetColor, so that a report from that call could not be mistaken for the
        // one from Apply.
        const std::size_t before = heard.size();
        picker->Apply();
        ASSERT_EQ(heard.size(), before + 1) << "Apply reports once";
        ExpectColour(heard.back(), c, "reported");
        ExpectColour(picker->color(), c, "held");
    }
}

TEST_F(WidgetsTest, DraggingInTheColorPickerReportsEveryChange) {
    GameObject& g = Widget("Picker", {640, 360}, {500, 400});
    auto* picker = g.AddComponent<ColorPicker>();
    // Full saturation and value is the top-right corner, so both touches below change the colour.
    // Setting it before the listener is added keeps it out of the count.
    picker->SetHsv({0, 1, 1});
    int reports = 0;
    Rgba last;
    picker->onColorChanged.AddListener([&](Rgba c) { ++reports; last = c; });
    const ScreenRect r = g.GetComponent<UIRect>()->screenRect();
    Touch(0, TouchPhase::Began, {r.min.x, r.max.y});  // top-left of the square: white
    Frame();
    ExpectColour(last, {1, 1, 1, 1}, "top-left is white");
    // The finger was not lifted, so this continues the same drag, down the left edge.
    Touch(0, TouchPhase::Moved, r.min);  // bottom: black
    Frame();
    ExpectColour(last, {0, 0, 0, 1}, "the bottom is black");
    EXPECT_EQ(reports, 2);
}

TEST_F(WidgetsTest, TogglesOfAGroupExcludeEachOther) {
    auto* group = scene().CreateGameObject("Shadows").AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // The centres lie at x 200, 350 and 500 and each toggle is 100 wide, so the later taps at 500
    // and 200 hit the last and the first one.
    for (int i = 0; i < 3; ++i) {
        GameObject& g = Widget("Toggle" + std::to_string(i), {200.0f + 150 * i, 300}, {100, 60});
        auto* t = g.AddComponent<Toggle>();
        t->group = group;
        toggles.push_back(t);
    }
    std::vector<std::pair<int, bool>> changes;
    // The index is captured by value because the loop variable is gone by the time a toggle
    // reports.
    for (int i = 0; i < 3; ++i) toggles[i]->onValueChanged.AddListener([&, i](bool on) { changes.emplace_back(i, on); });
    toggles[1]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_FALSE(toggles[1]->isOn);
    EXPECT_TRUE(toggles[2]->isOn);
    // The toggle that loses reports off before the new one reports on; toggle 0 was off all along
    // and reports nothing.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {2, true}}));
    Touch(0, TouchPhase::Began, {500, 300});
    Frame();
    Touch(0, TouchPhase::Ended, {500, 300});
    Frame();
    EXPECT_TRUE(toggles[2]->isOn) << "tapping the chosen toggle keeps it: the group always has a choice";
    Touch(0, TouchPhase::Began, {200, 300});
    Frame();
    Touch(0, TouchPhase::Ended, {200, 300});
    Frame();
    EXPECT_TRUE(toggles[0]->isOn);
    EXPECT_FALSE(toggles[2]->isOn);
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsTheFinger) {
    GameObject& g = Widget("Focus", {640, 100}, {400, 40});
    auto* s = g.AddComponent<Slider>();
    s->minValue = 1;
    s->maxValue = 21;
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s->SetValue(50);
    EXPECT_EQ(s->value, 21);
    s->SetValue(21);
    EXPECT_EQ(heard.size(), 1u) << "setting the same value says nothing";
    s->wholeNumbers = true;
    s->SetValue(3.6f);
    EXPECT_EQ(s->value, 4);
    s->wholeNumbers = false;
    // The track runs from x 440 to 840, so 640 is half way: 1 + 0.5 * (21 - 1) = 11. Rounding was
    // switched off above and plays no part here.
    Touch(0, TouchPhase::Began, {640, 100});
    Frame();
    EXPECT_NEAR(s->value, 11, 1e-3f) << "the middle of the track";
    // Far past the right end at 840, the drag still counts and the value stops at the maximum.
    Touch(0, TouchPhase::Moved, {2000, 100});
    Frame();
    EXPECT_EQ(s->value, 21);
}

TEST(InputFieldFilterTest, NumericFieldsTakeDigitsAndALeadingMinus) {
    struct Case { const char* current; const char* typed; InputContentType type; int limit; const char* expected; };
    // A limit of 0 means no limit. The result is the current text plus whatever was accepted, so a
    // refused minus after "7" gives "7" back. The last row shows that the limit counts characters,
    // not UTF-8 bytes: "açã" is three characters but five bytes.
    const Case cases[] = {
        {"", "12a3", InputContentType::IntegerNumber, 0, "123"},
        {"", "-5-", InputContentType::IntegerNumber, 0, "-5"},
        {"7", "-", InputContentType::IntegerNumber, 0, "7"},
        {"", "1.5.2", InputContentType::DecimalNumber, 0, "1.52"},
        {"", "12345", InputContentType::IntegerNumber, 3, "123"},
        {"", "ação\n", InputContentType::Standard, 0, "ação"},
        {"aç", "ão", InputContentType::Standard, 3, "açã"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputField::Filter(c.current, c.typed, c.type, c.limit), c.expected) << c.current << " + " << c.typed;
}

TEST_F(WidgetsTest, InputFieldEditsAfterATapAndReportsTheEndOfTheEdit) {
    GameObject& g = Widget("Bet", {640, 360}, {300, 80});
    auto* field = g.AddComponent<InputField>();
    field->contentType = InputContentType::IntegerNumber;
    GameObject& label = scene().CreateGameObject("Text", &g.transform());
    label.AddComponent<UIRect>()->Stretch();
    field->textComponent = label.AddComponent<Text>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // Text typed without focus must be dropped, not kept for later: the edit below ends up as
    // "250", not "99250".
    Input::InjectText("99");
    Frame();
    EXPECT_EQ(field->text, "") << "typing reaches only a focused field";
    Touch(0, TouchPhase::Began, {640, 360});
    Frame();
    Touch(0, TouchPhase::Ended, {640, 360});
    Frame();
    ASSERT_TRUE(field->isFocused());
    Input::InjectText("25x0");
    Frame();
    EXPECT_EQ(field->text, "250");
    // Backspace gets a frame of its own before Return goes down, so "250" has become "25" when the
    // edit ends.
    Input::InjectKey(KeyCode::Backspace, true);
    Frame();
    Input::InjectKey(KeyCode::Backspace, false);
    Input::InjectKey(KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"25"});
    EXPECT_EQ(field->textComponent->text, "25");
}

TEST_F(WidgetsTest, TappingElsewhereEndsTheEdit) {
    GameObject& g = Widget("Bet", {640, 360}, {300, 80});
    auto* field = g.AddComponent<InputField>();
    int ended = 0;
    field->onEndEdit.AddListener([&](const std::string&) { ++ended; });
    field->ActivateInputField();
    // The field covers x 490 to 790 and y 320 to 400, so this press misses it. The press alone
    // ends the edit; no release is sent.
    Touch(0, TouchPhase::Began, {100, 100});
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetsTest, AVerticalListStacksItsActiveChildrenFromTheTop) {
    GameObject& list = Widget("List", {640, 360}, {300, 400});
    auto* layout = list.AddComponent<VerticalLayoutGroup>();
    layout->paddingTop = 10;
    layout->spacing = 5;
    layout->paddingLeft = layout->paddingRight = 20;
    std::vector<GameObject*> rows;
    // Position and width are placeholders that the layout replaces; the height of 40 is kept.
    for (int i = 0; i < 3; ++i) rows.push_back(&Widget("Row" + std::to_string(i), {0, 0}, {50, 40}, &list));
    rows[1]->SetActive(false);
    // No frame runs in this test, so the layout pass is asked for directly.
    canvas().Layout();
    const ScreenRect top = rows[0]->GetComponent<UIRect>()->screenRect();
    const ScreenRect next = rows[2]->GetComponent<UIRect>()->screenRect();
    EXPECT_FLOAT_EQ(top.max.y, 560 - 10);
    EXPECT_FLOAT_EQ(top.min.x, 490 + 20);
    EXPECT_FLOAT_EQ(top.width(), 260) << "children take the inner width";
    EXPECT_FLOAT_EQ(next.max.y, top.min.y - 5) << "the hidden row takes no room";
    // The sum is 95: the hidden row adds neither its height nor a second gap.
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 10 + 40 + 5 + 40);
}

} // namespace
} // namespace wc::test
