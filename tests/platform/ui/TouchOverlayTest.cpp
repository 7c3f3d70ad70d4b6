/*
 * Builds the touch overlay and checks it from the side of the code that looks its widgets up by
 * field name. Tests that pass no path use the default layout and cover its lookups, sizes,
 * overlaps, simultaneous touches and fading. The last test writes small broken layouts to a
 * temporary file and expects a DataError that tells where the trouble is. Panels that a test needs
 * are switched on by hand before their widgets are measured or touched.
 */
#include "UiFixture.h"

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/TouchOverlay.h"
#include "platform/core/DataFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace wc::test {
namespace {

class TouchOverlayTest : public UiFixture {
protected:
    // A layout file of our own, to see how broken data is refused.
    std::filesystem::path Layout(const std::string& widgets) {
        const auto path = std::filesystem::temp_directory_path() / ("wc_overlay_test-" + std::to_string(::getpid()) + ".json");  // cases run side by side
        // Overwrites the file left by the previous call, so each layout must be built before the
        // next is written.
        std::ofstream(path) << R"({"widgets": [)" << widgets << "]}";
        return path;
    }
};

TEST_F(TouchOverlayTest, EveryHubFieldHasItsWidget) {
    const TouchOverlayParts o = BuildTouchOverlayParts(scene());
    ASSERT_NE(o.root->GetComponent<Canvas>(), nullptr);
    // These strings are lookup keys and must match the layout letter for letter, "Cluth" included;
    // field() throws for a name it does not have.
    for (const char* button : {"forward", "backward", "left", "right", "wheelie", "Cluth", "handbrake"})
        EXPECT_NE(o.field(button).GetComponent<Button>(), nullptr) << button;
    for (const char* object : {"enterMotoButton", "exitMotoButton", "buttonsManobras", "buttonToglleManobra", "ragdolled",
                               "enterCarButton", "exitCarButton", "buttonsBike", "buttonsVeh", "buttonsCar",
                               "buttonPutMotoInTrailer", "buttonUnPutMotoInTrailer", "buttonAttachTrailer",
                               "buttonDittachTrailer", "Minimap", "droneButtonsAd", "gameIcon", "buttonConfig", "droneButton"})
        EXPECT_NO_THROW(o.field(object)) << object;
    EXPECT_NE(o.field("analog").GetComponent<Joystick>(), nullptr);
    EXPECT_NE(o.field("droneController").GetComponent<Joystick>(), nullptr);
    EXPECT_NE(o.field("speedoMeter").GetComponent<Text>(), nullptr);
    EXPECT_NE(o.field("angleWheelie").GetComponent<Text>(), nullptr);
    // Passing true includes inactive children, so the slider is found even while its panel is
    // hidden.
    EXPECT_NE(o.field("droneButtonsAd").GetComponentInChildren<Slider>(true), nullptr) << "the drone panel holds the focus slider";
    EXPECT_THROW(o.field("nitro"), std::out_of_range);
    EXPECT_NEAR(o.field("buttonsManobras").transform().localPosition().y, 509, 0.5f) << "the stunt panel starts closed";
}

TEST_F(TouchOverlayTest, BikeControlsAreThumbSizedAndDoNotOverlap) {
    const TouchOverlayParts o = BuildTouchOverlayParts(scene());
    o.field("buttonsVeh").SetActive(true);
    o.field("buttonsBike").SetActive(true);
    // A phone in landscape: 2400 x 1080 pixels.
    Screen::SetSize(2400, 1080);
    // Holds the rectangles already checked. Each new one is compared with those before it, which
    // covers every pair once.
    std::vector<std::pair<const char*, ScreenRect>> rects;
    for (const char* f : {"forward", "backward", "left", "right", "wheelie", "Cluth", "engineButton", "buttonConfig", "droneButton"}) {
        const ScreenRect r = o.field(f).GetComponent<UIRect>()->screenRect();
        // 1080 pixels over about 2.6 inches of screen: 150 pixels is a good fingertip.
        EXPECT_GE(std::min(r.width(), r.height()), 135) << f;
        EXPECT_GE(r.min.x, 0) << f;
        EXPECT_LE(r.max.x, 2400) << f;
        for (const auto& [other, o2] : rects) {
            // Two rectangles are apart when a gap separates them on at least one axis. Edges that
            // merely touch count as apart.
            const bool apart = r.max.x <= o2.min.x || o2.max.x <= r.min.x || r.max.y <= o2.min.y || o2.max.y <= r.min.y;
            EXPECT_TRUE(apart) << f << " overlaps " << other;
        }
        rects.emplace_back(f, r);
    }
    // Hidden labels are checked too, and a failure prints the label's path in the scene.
    for (Text* t : o.root->GetComponentsInChildren<Text>(true)) EXPECT_GE(t->fontSize, 18) << t->gameObject().path();
}

TEST_F(TouchOverlayTest, ThrottleAndSteeringCanBeHeldTogether) {
    const TouchOverlayParts o = BuildTouchOverlayParts(scene());
    // Arrow mode: the hub shows the arrows and hides the stick that lies under them.
    o.field("buttonsVeh").SetActive(true);
    o.field("analog").SetActive(false);
    auto* throttle = o.field("forward").GetComponent<Button>();
    auto* left = o.field("left").GetComponent<Button>();
    // Lets a frame pass with the arrows shown and the stick hidden before the touch positions are
    // read.
    Frame();
    Touch(1, TouchPhase::Began, o.field("left").GetComponent<UIRect>()->screenRect().center());
    // A second finger id in the same frame: both buttons must report being held, so neither press
    // may replace the other.
    Touch(2, TouchPhase::Began, o.field("forward").GetComponent<UIRect>()->screenRect().center());
    Frame();
    EXPECT_TRUE(throttle->isHeld());
    EXPECT_TRUE(left->isHeld());
}

TEST_F(TouchOverlayTest, TheFadeLeavesTheDroneControlsAsTheyAre) {
    const TouchOverlayParts o = BuildTouchOverlayParts(scene());
    // With an empty list, the loop below would fade the drone controls as well and the failure
    // would show up far from its cause.
    ASSERT_FALSE(o.droneButtons.empty());
    // Compares addresses, so it matches the listed objects themselves and not their children.
    auto isDrone = [&](const GameObject& g) {
        return std::find(o.droneButtons.begin(), o.droneButtons.end(), &g) != o.droneButtons.end();
    };
    // The hub's fade: every graphic under the overlay, hidden ones too, except those on a drone object.
    std::vector<std::pair<Graphic*, Rgba>> before;
    for (Graphic* g : o.root->GetComponentsInChildren<Graphic>(true)) {
        // The colour is saved before the fade touches it, so that the second loop can compare
        // against it.
        before.emplace_back(g, g->color);
        if (!isDrone(g->gameObject())) g->color.a = 0;
    }
    int droneGraphics = 0;
    for (auto [g, colour] : before) {
        // Membership is decided here by ancestry, not by droneButtons. A graphic inside the drone
        // panel that is absent from that list has been faded above, and this is where it is
        // caught.
        const bool underDrone = g->transform().IsChildOf(o.field("droneButtonsAd").transform()) ||
                                g->transform().IsChildOf(o.field("droneController").transform());
        if (!underDrone) continue;
        ++droneGraphics;
        EXPECT_EQ(g->color, colour) << g->gameObject().path() << " faded with the overlay";
    }
    // Keeps the loop from passing without having compared anything.
    EXPECT_GE(droneGraphics, 6) << "the joystick, the panel, its slider, its buttons and their labels";
    // The counterpart: an ordinary control did fade, so the unchanged drone colours are not the
    // result of a fade that did nothing.
    EXPECT_EQ(o.field("forward").GetComponent<Image>()->color.a, 0);
}

TEST_F(TouchOverlayTest, BrokenLayoutsAreRefusedNamingTheWidget) {
    // Each case breaks one rule, and its expected text is a fragment of the message. Most begin
    // with the widget's name and the setting; the unknown component case asks just for the type's
    // name.
    struct Case { std::string widgets; const char* expected; };
    const Case cases[] = {
        {R"({"name": "A", "kind": "button", "colour": "#ffffff"})", "A: colour: not a widget setting"},
        {R"({"name": "A", "parent": "Nowhere"})", "A: parent: no widget \"Nowhere\""},
        {R"({"name": "A", "anchor": "middle"})", "A: anchor: \"middle\""},
        {R"({"name": "A", "kind": "dial"})", "A: kind: \"dial\""},
        {R"({"name": "A", "kind": "button", "key": "Shift"})", "A: key: unknown key \"Shift\""},
        {R"({"name": "A"}, {"name": "A"})", "A: name: two widgets"},
        {R"({"name": "A", "size": [1]})", "A: size: expected [x, y]"},
        {R"({"name": "A", "components": {"Rocket": {}}})", "no component type \"Rocket\""},
    };
    for (const Case& c : cases) {
        try {
            BuildTouchOverlayParts(scene(), Layout(c.widgets));
            ADD_FAILURE() << "accepted " << c.widgets;
        } catch (const DataError& e) {
            // The message has to lead back to the data, so both the file name and the fragment are
            // looked for. An exception of another type is not caught here and fails the test.
            const std::string what = e.what();
            EXPECT_NE(what.find("wc_overlay_test-"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace wc::test
