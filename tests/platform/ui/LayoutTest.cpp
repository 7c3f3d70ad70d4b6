/*
 * Checks the path from screen size to pixels: the canvas scale, the rectangles that anchors,
 * pivots and offsets produce, and the polygons of partly filled images. Expected rectangles are
 * worked out by hand in screen pixels from the bottom-left corner. The fixture's 1280 x 720 screen
 * gives scale 1, so canvas units can be read as pixels until a test resizes the screen. Rectangles
 * are read either on demand through screenRect() or, in the layout pass test, after an explicit
 * canvas().Layout().
 */
#include "UiFixture.h"

#include <cmath>

namespace wc::test {
namespace {

TEST(CanvasScaleTest, FollowsWidthHeightOrABlendOfBoth) {
    struct Case { Vec2 screen; float match; float expected; };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1},
        {{2560, 1440}, 0.5f, 2},
        {{640, 360}, 1, 0.5f},
        {{2560, 720}, 0, 2},
        {{2560, 720}, 1, 1},
        {{2560, 360}, 0.5f, 1},  // twice as wide, half as high: the blend keeps the reference scale
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFor(c.screen, {1280, 720}, c.match), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
}

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case { Vec2 anchorMin, anchorMax, pivot, position, size; ScreenRect expected; };
    const Case cases[] = {
        {{1, 0}, {1, 0}, {1, 0}, {-20, 30}, {200, 100}, {{1060, 30}, {1260, 130}}},       // bottom-right corner
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{590, 335}, {690, 385}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {1260, 700}}},       // stretched with a margin
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {{0, 630}, {1280, 710}}},          // a bar along the top
    };
    for (const Case& c : cases) {
        GameObject& g = scene().CreateGameObject("R", &canvasObject().transform());
        UIRect* r = g.AddComponent<UIRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        // Size is added to the span between the anchors. In the stretched case, 1280 - 40 = 1240
        // by 720 - 40 = 680 leaves a 20 pixel margin all round. In the corner case the pivot lands
        // at (1280 - 20, 30), and being the bottom-right corner it makes the rectangle run from x
        // = 1060 to 1260.
        r->sizeDelta = c.size;
        const ScreenRect s = r->screenRect();
        EXPECT_NEAR(s.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(s.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(s.max.x, c.expected.max.x, 1e-3f);
        EXPECT_NEAR(s.max.y, c.expected.max.y, 1e-3f);
        EXPECT_TRUE(r->Contains(s.center()));
        EXPECT_FALSE(r->Contains(s.max + Vec2{1, 1}));
    }
}

TEST_F(LayoutTest, TheLayoutScalesWithTheScreen) {
    GameObject& g = Widget("Throttle", {1100, 150}, {160, 160});
    // Half the reference size on both axes gives scale 0.5, so the centre moves from 1100 to 550
    // and the width from 160 to 80. Both sizes keep the 16:9 shape, so the blend between width and
    // height has no effect here.
    Screen::SetSize(640, 360);
    const ScreenRect small = g.GetComponent<UIRect>()->screenRect();
    EXPECT_NEAR(small.center().x, 550, 1e-3f);
    EXPECT_NEAR(small.width(), 80, 1e-3f);
    Screen::SetSize(2560, 1440);
    EXPECT_NEAR(g.GetComponent<UIRect>()->screenRect().width(), 320, 1e-3f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheRectangle) {
    // A panel that code slides through its transform, as the stunt panel does.
    GameObject& panel = scene().CreateGameObject("Panel", &canvasObject().transform());
    UIRect* r = panel.AddComponent<UIRect>();
    // With the pivot on the top edge and the default anchors at the screen's centre, the top edge
    // lies at 360 plus the anchored y.
    r->pivot = {0.5f, 1};
    r->anchoredPosition = {0, 509};
    r->sizeDelta = {400, 140};
    EXPECT_NEAR(r->screenRect().max.y, 360 + 509, 1e-3f);
    EXPECT_NEAR(panel.transform().localPosition().y, 509, 1e-3f) << "the transform follows the anchored position";
    const Vec3 p = panel.transform().localPosition();
    // The link works both ways: writing the transform must also update anchoredPosition, or the
    // next layout would put the panel back at 509.
    panel.transform().SetLocalPosition({p.x, 345, p.z});
    EXPECT_NEAR(r->screenRect().max.y, 360 + 345, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition.y, 345, 1e-3f);
    Screen::SetSize(1280, 800);
    // The scale becomes the square root of 800 / 720, about 1.054, so the top edge goes to 400 +
    // 345 * 1.054 = 763.7. An offset left in old pixels would give 745, well outside the
    // tolerance.
    EXPECT_NEAR(r->screenRect().max.y, 400 + 345 * CanvasScaleFor({1280, 800}, {1280, 720}, 0.5f), 0.5f)
        << "after a resize the position is kept relative to the anchors";
}

TEST_F(LayoutTest, TheLayoutPassFollowsEveryInputWrittenBetweenPasses) {
    // The pass skips a rectangle laid out from the same inputs as last time, so each input written
    // directly between two passes must still move it. A 400 x 200 panel in the middle of the screen
    // holds a 60 x 20 child anchored at its bottom-left corner, its centre 50 right and 40 up from there.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each receives
        // the panel and child it is to change.
        void (*change)(UIRect& panel, UIRect& child);
        ScreenRect expected;
    };
    const Case cases[] = {
        {"nothing", [](UIRect&, UIRect&) {}, {{460, 290}, {520, 310}}},
        {"child's anchored position", [](UIRect&, UIRect& c) { c.anchoredPosition = {12, -7}; }, {{422, 243}, {482, 263}}},
        {"child's size", [](UIRect&, UIRect& c) { c.sizeDelta = {30, 90}; }, {{475, 255}, {505, 345}}},
        {"child's anchors", [](UIRect&, UIRect& c) { c.anchorMin = {0.25f, 0}; c.anchorMax = {0.75f, 1}; },
         {{560, 290}, {820, 510}}},
        {"child's pivot", [](UIRect&, UIRect& c) { c.pivot = {0, 1}; }, {{490, 280}, {550, 300}}},
        {"child's scale", [](UIRect&, UIRect& c) { c.transform().SetLocalScale({2, 0.5f, 1}); }, {{430, 295}, {550, 305}}},
        {"child's transform", [](UIRect&, UIRect& c) { c.transform().SetLocalPosition({40, 25, 0}); },
         {{650, 375}, {710, 395}}},
        {"panel's size", [](UIRect& p, UIRect&) { p.sizeDelta = {500, 300}; }, {{410, 240}, {470, 260}}},
        {"panel's pivot", [](UIRect& p, UIRect&) { p.pivot = {1, 0}; }, {{260, 390}, {320, 410}}},
        {"panel's transform", [](UIRect& p, UIRect&) { p.transform().SetLocalPosition({-100, 60, 0}); },
         {{360, 350}, {420, 370}}},
    };
    for (const Case& c : cases) {
        GameObject& panelObject = scene().CreateGameObject("Panel", &canvasObject().transform());
        UIRect* panel = panelObject.AddComponent<UIRect>();
        panel->sizeDelta = {400, 200};
        UIRect* child = scene().CreateGameObject("Child", &panelObject.transform()).AddComponent<UIRect>();
        // The panel spans (440, 260) to (840, 460), so the child's centre starts at (490, 300). A
        // written child transform is measured from the panel's pivot instead, not from this
        // anchor: (40, 25) puts the centre at (680, 385).
        child->anchorMin = child->anchorMax = {0, 0};
        child->anchoredPosition = {50, 40};
        child->sizeDelta = {60, 20};
        canvas().Layout();
        canvas().Layout();  // nothing changed: this pass skips both
        // The panel's own cases write nothing on the child, so they show that a child with
        // unchanged fields is still laid out again when its parent moves or resizes. With the
        // panel's pivot at (1, 0), its bottom-left corner goes to (240, 360) and the child's
        // centre to (290, 400).
        c.change(*panel, *child);
        canvas().Layout();
        // Reads the rectangle the pass left behind, unlike the tests above, which ask screenRect()
        // without running a pass.
        const ScreenRect got = child->laidOutScreenRect();
        EXPECT_NEAR(got.min.x, c.expected.min.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.min.y, c.expected.min.y, 1e-3f) << c.what;
        EXPECT_NEAR(got.max.x, c.expected.max.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.max.y, c.expected.max.y, 1e-3f) << c.what;
        // Panels stay in the scene between cases, so this one is switched off before the next is
        // built.
        panelObject.SetActive(false);
    }
}

TEST(ImageFillTest, RadialFillCoversItsShareOfTheRectangle) {
    // The sweep is by angle, so on a square each eighth of a turn covers an eighth of the area.
    const ScreenRect r{{0, 0}, {100, 100}};
    // Sums the triangles that share the first point. The absolute value makes the winding
    // irrelevant, and fewer than three points give zero. An eighth of a turn is the triangle from
    // the centre to the middle of the top edge and the corner: 50 * 50 / 2 = 1250 of 10000.
    auto area = [](const std::vector<Vec2>& fan) {
        float a = 0;
        for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
            const Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
            a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
        }
        return a;
    };
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f})
        EXPECT_NEAR(area(Image::FillPolygon(r, FillMethod::Radial360, 0, true, amount)) / 10000, amount, 1e-3f) << amount;
    EXPECT_TRUE(Image::FillPolygon(r, FillMethod::Radial360, 0, true, 0).empty());
    const auto quarter = Image::FillPolygon(r, FillMethod::Radial360, 0, true, 0.25f);
    // A quarter turn clockwise ends at the middle of the right edge; an anticlockwise one would
    // end at x = 0.
    EXPECT_NEAR(quarter.back().x, 100, 1e-3f) << "a clockwise sweep from the top goes right first";
    const auto bar = Image::FillPolygon(r, FillMethod::Horizontal, 1, true, 0.3f);
    EXPECT_FLOAT_EQ(bar[0].x, 70) << "filled from the right";
    EXPECT_FLOAT_EQ(bar[2].x, 100);
}

} // namespace
} // namespace wc::test
