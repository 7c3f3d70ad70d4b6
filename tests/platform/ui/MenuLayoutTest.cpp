// The menu widgets a layout file can describe beyond the touch controls: switches in groups, text
// boxes, filling bars, and calls bound to them in the data.
#include "UiFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/TouchOverlay.h"
#include "platform/core/DataFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace wc::test {
namespace {

// Counts the calls a layout binds to it.
class CallCounter final : public Behaviour {
    WC_COMPONENT(CallCounter)
public:
    int calls = 0;
    void Count() { ++calls; }
    // The name registered here is the part after the dot in the layout's "CallCounter.Count";
    // without it the binding would have nothing to call.
    void Reflect(Reflector& r) override { r.Op("Count", &CallCounter::Count); }
};

class MenuLayoutTest : public UiFixture {
protected:
    // Wraps the widget list in a complete layout file and returns its path. Each call overwrites
    // the same file, so a layout has to be built before the next one is written.
    std::filesystem::path Layout(const std::string& widgets) {
        const auto path = std::filesystem::temp_directory_path() / ("wc_menu_layout_test-" + std::to_string(::getpid()) + ".json");  // cases run side by side
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anyone reads it.
        std::ofstream(path) << R"({"canvas": {"fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1}}, "widgets": [)"
                            << widgets << "]}";
        return path;
    }
    // Presses and releases at the widget's centre in separate frames, so that the event system
    // sees a full tap. The object must have a UIRect.
    void Tap(GameObject& g) {
        const ScreenRect r = g.GetComponent<UIRect>()->screenRect();
        const Vec2 c{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        Touch(1, TouchPhase::Began, c);
        Frame();
        Touch(1, TouchPhase::Ended, c);
        Frame();
    }
};

TEST_F(MenuLayoutTest, SwitchesOfAGroupExcludeEachOtherAndRunTheirCalls) {
    auto* counter = scene().CreateGameObject("Counter").AddComponent<CallCounter>();
    const TouchOverlayParts parts = BuildTouchOverlayParts(scene(), Layout(R"(
        {"name": "Choices", "kind": "group"},
        {"name": "Low", "parent": "Choices", "kind": "toggle", "group": "Choices", "position": [-100, 0], "size": [160, 60],
         "label": "BAIXA", "isOn": true, "calls": ["CallCounter.Count"]},
        {"name": "High", "parent": "Choices", "kind": "toggle", "group": "Choices", "position": [100, 0], "size": [160, 60],
         "label": "ALTA", "calls": ["CallCounter.Count"]},
        {"name": "Amount", "kind": "input", "position": [0, -120], "size": [300, 60], "placeholder": "Valor",
         "contentType": "integer", "characterLimit": 4},
        {"name": "Bar", "kind": "panel", "position": [0, 120], "size": [300, 10], "fill": "horizontal", "value": 0.25})"));
    Frame();
    Toggle& low = *scene().Find(parts.root->name + "/Choices/Low")->GetComponent<Toggle>();
    GameObject& high = *scene().Find(parts.root->name + "/Choices/High");
    Tap(high);
    EXPECT_TRUE(high.GetComponent<Toggle>()->isOn);
    EXPECT_FALSE(low.isOn) << "one choice a group";
    // One call comes from High turning on and one from Low turning off. The exact count also shows
    // that starting with isOn set made no call.
    EXPECT_EQ(counter->calls, 2) << "both switches changed and told their calls";

    GameObject& amount = *scene().Find(parts.root->name + "/Amount");
    // The tap gives the box the focus, so that the injected text goes to it.
    Tap(amount);
    Input::InjectText("12ab345");
    Frame();
    // The letters go first and the limit applies to what is left: "12ab345" becomes "12345", then
    // "1234". Cutting to four characters first would leave just "12".
    EXPECT_EQ(amount.GetComponent<InputField>()->text, "1234") << "digits only, four at most";
    const Image& bar = *scene().Find(parts.root->name + "/Bar")->GetComponent<Image>();
    EXPECT_EQ(bar.type, ImageType::Filled);
    // An exact comparison works because 0.25 has an exact float value.
    EXPECT_EQ(bar.fillAmount, 0.25f);
}

TEST_F(MenuLayoutTest, BrokenMenuDataIsRefusedNamingTheWidgetAndTheSetting) {
    // The expected text is a fragment of the message: the widget's name, the setting, then the
    // complaint.
    struct Case { std::string widgets; const char* expected; };
    const Case cases[] = {
        {R"({"name": "T", "kind": "toggle", "group": "Nowhere"})", "T: group: no widget \"Nowhere\""},
        {R"({"name": "L", "kind": "text", "calls": ["A.B"]})", "L: calls: only buttons, toggles and sliders"},
        {R"({"name": "B", "kind": "button", "calls": ["not a call"]})", "B: calls: not a call"},
        {R"({"name": "B", "kind": "button", "calls": "A.B"})", "B: calls: expected a list"},
        {R"({"name": "P", "kind": "panel", "fill": "diagonal"})", "P: fill: \"diagonal\""},
        {R"({"name": "I", "kind": "input", "contentType": "money"})", "I: contentType: \"money\""},
    };
    for (const Case& c : cases) {
        try {
            BuildTouchOverlayParts(scene(), Layout(c.widgets));
            // Reached when the build returns normally, so data that is wrongly accepted fails the
            // test instead of passing unnoticed.
            ADD_FAILURE() << "accepted " << c.widgets;
        } catch (const DataError& e) {
            const std::string what = e.what();
            // The message must name the layout file as well, found here by the fixed start of its
            // file name.
            EXPECT_NE(what.find("wc_menu_layout_test-"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace wc::test
