/*
 * Draws small scenes in a real window and judges the result by reading pixels back. Each test
 * builds its world first, then calls Draw, which plays and renders frames and returns the last
 * picture; settings are changed between calls and the pictures compared. Coordinates in the
 * pictures count y from the bottom. The fixture resets input, quality and render settings around
 * each test, so tests may leave them changed, and it skips them when no window can be opened.
 */
#include "RenderFixture.h"

#include <cmath>
#include <fstream>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureMaker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace wc::test {
namespace {

// Shared by the overlay, which paints the button, and the test, which looks for that colour in the
// picture.
const Rgba kButtonColour = Rgba::FromBytes(30, 200, 60);

// The weights add up to 1, so white gives 1 and black 0.
float Luma(Rgba c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class RenderTest : public RenderFixture {
protected:
    // Returns the renderer so that a caller can mark it static or keep it. The position is the
    // centre of the mesh: a box 2 high stands on the ground at y = 1.
    MeshRenderer& Solid(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at) {
        GameObject& g = scene().CreateGameObject(name);
        g.transform().SetPosition(at);
        auto* r = g.AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterials = {std::move(m)};
        return *r;
    }

    // Ground, a red box, the sun and a camera looking at the box from behind and above.
    void World() {
        auto ground = Material::Create("Asphalt", Rgba{1, 1, 1, 1}, 0, 0.2f);
        ground->mainTexture = TextureMaker::Asphalt(128);
        Solid("Ground", MeshBuilder::Plane({200, 200}, 0.25f), ground, Vec3::zero()).isStatic = true;
        Solid("Box", MeshBuilder::Box({2, 2, 2}), Material::Create("ColorPrimary", Rgba{0.85f, 0.1f, 0.1f, 1}, 0.6f, 0.6f),
              {0, 1, 4});
        GameObject& sun = scene().CreateGameObject("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        GameObject& cam = scene().CreateGameObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 3, -6});
        // Aiming at the box's centre puts it in the middle of the picture, where the tests sample
        // it.
        cam.transform().LookAt({0, 1, 4});
        cam.AddComponent<Camera>();
    }

    // A canvas with a green button (with a label) and the wheelie read-out's two coloured lines.
    void Overlay() {
        GameObject& root = scene().CreateGameObject("Canvas");
        root.AddComponent<UIRect>();
        // Matching the height makes the scale depend on the window's height alone: 360 pixels over
        // 720 units is 0.5.
        root.AddComponent<Canvas>()->matchWidthOrHeight = 1;
        GameObject& b = scene().CreateGameObject("Forward", &root.transform());
        auto* r = b.AddComponent<UIRect>();
        r->SetAnchor({1, 0});
        // In the 640 x 360 window the margin is 20 pixels and the button 85 x 100, so it covers x
        // 535 to 620 and y 20 to 120.
        r->anchoredPosition = {-40, 40};
        r->sizeDelta = {170, 200};
        auto* img = b.AddComponent<Image>();
        img->color = kButtonColour;
        img->cornerRadius = 30;
        b.AddComponent<Button>();
        GameObject& label = scene().CreateGameObject("Label", &b.transform());
        label.AddComponent<UIRect>()->Stretch();
        auto* t = label.AddComponent<Text>();
        t->text = "ACELERAR";
        t->fontSize = 24;
        t->bold = true;
        t->alignment = TextAnchor::MiddleCenter;
        GameObject& readout = scene().CreateGameObject("WheelieText", &root.transform());
        auto* rr = readout.AddComponent<UIRect>();
        // The position is measured from the middle of the canvas: 170 units up is 85 pixels, so
        // the text is centred at y = 180 + 85 = 265, the border between its two lines.
        rr->anchoredPosition = {0, 170};
        rr->sizeDelta = {640, 130};
        auto* rt = readout.AddComponent<Text>();
        rt->text = "<color=#ff2020>23 º</color>\n<color=#04b810>+7 R$ ção</color>";
        rt->fontSize = 50;
        rt->bold = true;
        rt->alignment = TextAnchor::MiddleCenter;
        rt->shadowColor = Rgba{0, 0, 0, 0.6f};
    }
};

TEST_F(RenderTest, TheSceneAndItsOverlayShowWhatMustBeThere) {
    World();
    Overlay();
    const RgbImage img = Draw(3);
    ASSERT_TRUE(window().SaveScreenshot(Shot("scene.png")));
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    const Rgba sky = img.At(kWidth / 2, kHeight - 4);
    EXPECT_GT(Luma(sky), 0.3f) << "the sky is not black";
    EXPECT_GT(sky.b, sky.r) << "and it is blue";
    const Rgba ground = img.At(kWidth / 4, 20);
    EXPECT_LT(Luma(ground), Luma(sky)) << "the asphalt is darker than the sky";
    const Rgba box = img.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(box.r, box.g * 2) << "the red box faces the camera in the middle";

    // The button: 170 x 200 canvas units at the bottom-right; the canvas is 720 units high (scale 0.5).
    const Rgba button = img.At(kWidth - 20 - 10, 20 + 10);
    EXPECT_NEAR(button.r, kButtonColour.r, 0.03f);
    EXPECT_NEAR(button.g, kButtonColour.g, 0.03f);
    EXPECT_NEAR(button.b, kButtonColour.b, 0.03f);

    // The read-out: red letters on the first line and green on the second, around y = 180 + 85.
    int red = 0, green = 0, light = 0;
    // The scan covers the read-out's full width, 640 units or 320 pixels from x = 160, and a
    // little more than its 65 pixels of height.
    for (int y = 220; y < 310; ++y)
        for (int x = 160; x < 480; ++x) {
            const Rgba c = img.At(x, y);
            // A red pixel above the middle belongs to the first line; one at or below it has
            // strayed into the green line and is counted in light instead.
            if (c.r > 0.7f && c.g < 0.35f && c.b < 0.35f) ++(y > 265 ? red : light);
            if (c.g > 0.55f && c.r < 0.3f && c.b < 0.3f && y <= 265) ++green;
        }
    EXPECT_GT(red, 150) << "the angle line is red";
    EXPECT_GT(green, 150) << "the reward line is green";
    // The limit grows with the letters found: 200 red pixels allow at most 9 strays.
    EXPECT_LT(light, red / 20) << "each colour keeps to its own line";

    std::ifstream png(Shot("scene.png"), std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
    // skips the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(RenderTest, AHeldButtonDarkensAndLetsGo) {
    World();
    Overlay();
    // A touch on the button, then a look at its surface clear of the label.
    const Vec2 at{580, 70};
    // Still on the button, which ends at x = 620 and y = 120, but near its top right, while the
    // label sits in the middle.
    const int px = 600, py = 110;
    const RgbImage before = Draw(2);
    // The touch stays down until an Ended is injected, so the frames drawn next show the button
    // held.
    Input::InjectTouch(0, TouchPhase::Began, at);
    const RgbImage held = Draw(2);
    ASSERT_TRUE(window().SaveScreenshot(Shot("button_held.png")));
    EXPECT_LT(Luma(held.At(px, py)), Luma(before.At(px, py)) * 0.85f);
    Input::InjectTouch(0, TouchPhase::Ended, at);
    const RgbImage after = Draw(2);
    EXPECT_NEAR(Luma(after.At(px, py)), Luma(before.At(px, py)), 0.01f);
}

TEST_F(RenderTest, ShadowSettingsDarkenTheGroundAndOffRemovesThem) {
    World();
    QualitySettings::SetShadows(ShadowQuality::Disable);
    // This picture is what compare measures against, so it has to be drawn while shadows are off.
    const RgbImage lit = Draw(2);
    // Pixels clearly darker and clearly lighter than in the picture without shadows.
    auto compare = [&](const RgbImage& img) {
        std::pair<int, int> out{0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float a = Luma(lit.At(x, y)), b = Luma(img.At(x, y));
                // A pixel of brightness 0.5 counts as darker below 0.425 and as lighter above
                // 0.52. The fixed 0.01 in the second test keeps rounding in nearly black pixels
                // from counting as added light.
                if (b < a * 0.85f) ++out.first;
                if (b > a * 1.02f + 0.01f) ++out.second;
            }
        return out;
    };
    QualitySettings::SetShadows(ShadowQuality::HardOnly);
    QualitySettings::SetShadowResolution(ShadowResolution::High);
    QualitySettings::SetShadowDistance(30);
    const RgbImage shadowed = Draw(2);
    ASSERT_TRUE(window().SaveScreenshot(Shot("shadows.png")));
    const auto [darker, lighter] = compare(shadowed);
    EXPECT_GT(darker, 200) << "the box casts a shadow on the ground";
    EXPECT_EQ(lighter, 0) << "shadows only take light away";
    QualitySettings::SetShadowResolution(ShadowResolution::Low);
    // The camera is about 10.2 m from the box's centre, so a distance of 18 still takes in its
    // shadow.
    QualitySettings::SetShadowDistance(18);
    EXPECT_GT(compare(Draw(2)).first, 200) << "the low setting still shows the box's shadow at 10 m";
    QualitySettings::SetShadowDistance(0);
    EXPECT_EQ(compare(Draw(2)), (std::pair<int, int>{0, 0})) << "no distance, no shadow";
}

TEST_F(RenderTest, EachScreenEffectChangesThePictureAndSwitchesOff) {
    World();
    auto profile = std::make_shared<PostProcessProfile>();
    // The volume and the test share one profile, so effects added or switched off later reach the
    // next Draw without touching the volume.
    scene().CreateGameObject("Volume").AddComponent<PostProcessVolume>()->profile = profile;
    const RgbImage plain = Draw(2);
    auto differs = [&](const RgbImage& a) {
        int changed = 0;
        // Counts channel values, not whole pixels, so one pixel can add more than one. Differences
        // up to 6 are ignored.
        for (std::size_t i = 0; i < a.pixels.size(); ++i) changed += std::abs(a.pixels[i] - plain.pixels[i]) > 6;
        return changed;
    };
    profile->AddAmbientOcclusion();
    EXPECT_GT(differs(Draw(2)), 500) << "ambient occlusion darkens the creases";
    // Each effect is switched off before the next is added, so every difference from the plain
    // picture comes from a single effect.
    profile->ambientOcclusion()->active = false;
    profile->AddBloom().threshold = 0.5f;
    EXPECT_GT(differs(Draw(2)), 500) << "bloom lights up around bright parts";
    profile->bloom()->active = false;
    // The camera is 3 m above the ground and farther still from the box, so nothing it sees lies
    // at the focus distance.
    profile->AddDepthOfField().focusDistance = 1;
    const RgbImage blurred = Draw(2);
    ASSERT_TRUE(window().SaveScreenshot(Shot("depth_of_field.png")));
    EXPECT_GT(differs(blurred), 500) << "everything but 1 m away is out of focus";
    profile->depthOfField()->active = false;
    EXPECT_EQ(differs(Draw(2)), 0) << "with every effect off the picture is the plain one";
}

TEST_F(RenderTest, StaticGeometryIsBatchedIntoFewDrawCalls) {
    World();
    auto concrete = Material::Create("Concrete", Rgba{0.7f, 0.7f, 0.7f, 1});
    std::vector<MeshRenderer*> blocks;
    for (int i = 0; i < 100; ++i) {
        // A grid of 10 by 10, with x from -10 to 8 and z from 8 to 26, and each block 3 high
        // standing on the ground.
        MeshRenderer& r = Solid("Block", MeshBuilder::Box({1, 3, 1}), concrete, {-10.0f + (i % 10) * 2, 1.5f, 8.0f + (i / 10) * 2});
        blocks.push_back(&r);
    }
    QualitySettings::SetShadows(ShadowQuality::Disable);
    Draw(1);
    // The number is copied out before the next Draw, which brings its own statistics.
    const int dynamicCalls = window().stats().drawCalls;
    for (MeshRenderer* r : blocks) r->isStatic = true;
    // Marking through one block is enough, as the whole static set is gathered anew.
    blocks.front()->SetMaterials({concrete});  // marks the static set as changed
    Draw(1);
    const int batchedCalls = window().stats().drawCalls;
    EXPECT_GE(dynamicCalls, 100);
    EXPECT_LE(batchedCalls, 10) << "one material in one block of the city is one draw";
    // The saving must not come from leaving blocks out: 100 boxes of 12 triangles still have to be
    // drawn, with the ground and the red box on top.
    EXPECT_GT(window().stats().triangles, 100u * 12);
}

// The batches are drawn from their GPU copies alone: one looked away from for longer than the cache keeps
// unused copies (ten seconds) must still be there when the camera turns back, and a batch rebuilt
// afterwards must draw from the renderers, not from the freed lists.
TEST_F(RenderTest, StaticGroundStillDrawsAfterLongUnseenAndAfterARebuild) {
    World();
    QualitySettings::SetShadows(ShadowQuality::Disable);
    const int gx = kWidth / 4, gy = 20;
    const float ground = Luma(Draw(2).At(gx, gy));
    Transform& cam = scene().Find("Main Camera")->transform();
    cam.LookAt({0, 50, -5});  // up: the sky only
    // Guards the test itself: if the ground were still in view here, its batch would stay in use
    // and the long wait would prove nothing.
    ASSERT_GT(std::abs(Luma(Draw(2).At(gx, gy)) - ground), 0.05f) << "looking up, the ground is out of the picture";
    // At 60 frames a second this is 720 frames or twelve seconds, two more than the cache keeps an
    // unused copy.
    Draw(12 * 60);
    cam.LookAt({0, 1, 4});
    EXPECT_NEAR(Luma(Draw(2).At(gx, gy)), ground, 0.01f) << "the ground's batch, unseen for twelve seconds, draws again";
    auto* box = scene().Find("Box")->GetComponent<MeshRenderer>();
    // Making the box static changes what the batches hold, so they have to be rebuilt after the
    // ground's lists have been uploaded and freed.
    box->isStatic = true;
    box->SetMaterials(box->sharedMaterials);  // marks the static set as changed
    const RgbImage rebuilt = Draw(2);
    EXPECT_NEAR(Luma(rebuilt.At(gx, gy)), ground, 0.01f) << "the rebuilt batch draws the ground from its renderer";
    const Rgba red = rebuilt.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(red.r, 2 * red.g) << "and the box that joined it";
}

} // namespace
} // namespace wc::test
