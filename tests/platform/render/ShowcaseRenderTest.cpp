/*
 * Draws a furnished street and checks two things in it: shapes made by code appear where the
 * camera says they are, and the touch overlay is readable on top. Street must run first, since it
 * supplies the background, the light and the camera. The tests then add their own objects, draw,
 * and look up pixels through projected points or the screen rectangles of the overlay's parts.
 * Each also saves its picture.
 */
#include "RenderFixture.h"

#include "content/TouchOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureMaker.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace wc::test {
namespace {

// Gives the tests the street and a way to add shapes. Unlike a plain renderer helper, Solid
// returns the object, so callers that want static geometry fetch the MeshRenderer from it.
class ShowcaseRenderTest : public RenderFixture {
protected:
    GameObject& Solid(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at,
                      Vec3 euler = Vec3::zero()) {
        GameObject& g = scene().CreateGameObject(name);
        g.transform().SetPosition(at);
        g.transform().SetEulerAngles(euler);
        auto* r = g.AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterials = {std::move(m)};
        return g;
    }

    // The pieces fit side by side: the road covers x -6 to 6 and each pavement the next 4 m. All
    // run 200 m around z = 60, so they begin behind the camera at z = -3. The camera is returned
    // because a test needs it to project points.
    Camera& Street() {
        auto road = Material::Create("Road", Rgba{1, 1, 1, 1}, 0, 0.15f);
        road->mainTexture = TextureMaker::Asphalt(256);
        Solid("Road", MeshBuilder::Plane({12, 200}, 0.25f), road, {0, 0, 60}).GetComponent<MeshRenderer>()->isStatic = true;
        auto grass = Material::Create("Grass", Rgba{1, 1, 1, 1}, 0, 0.05f);
        grass->mainTexture = TextureMaker::Grass(256);
        for (float x : {-56.0f, 56.0f})
            Solid("Grass", MeshBuilder::Plane({100, 200}, 0.2f), grass, {x, -0.01f, 60}).GetComponent<MeshRenderer>()->isStatic = true;
        auto pavement = Material::Create("Pavement", Rgba{1, 1, 1, 1}, 0, 0.1f);
        pavement->mainTexture = TextureMaker::Concrete(256);
        for (float x : {-8.0f, 8.0f})
            Solid("Pavement", MeshBuilder::Box({4, 0.2f, 200}, 0.5f), pavement, {x, 0.1f, 60}).GetComponent<MeshRenderer>()->isStatic = true;
        auto facade = Material::Create("Facade", Rgba{1, 1, 1, 1}, 0, 0.3f);
        facade->mainTexture = TextureMaker::Windows(256, 4, 4, Rgba{0.85f, 0.78f, 0.66f, 1});
        facade->textureScale = {1, 1};
        // Heights go 14, 20, 26 and start over, and half the height as y puts each foot on the
        // ground. The texture scale of 1/12 repeats the windows once every 12 m, the depth of a
        // building. With a step of 16 there is a gap of 4 m between neighbours.
        for (int i = 0; i < 6; ++i)
            for (float side : {-1.0f, 1.0f})
                Solid("Building", MeshBuilder::Box({10, 14.0f + 6 * (i % 3), 12}, 1.0f / 12), facade,
                      {side * 16, (14.0f + 6 * (i % 3)) / 2, 20.0f + i * 16})
                    .GetComponent<MeshRenderer>()
                    ->isStatic = true;
        GameObject& sun = scene().CreateGameObject("Sun");
        sun.transform().SetEulerAngles({40, 60, 0});
        sun.AddComponent<Light>()->shadows = LightShadows::Soft;
        GameObject& cam = scene().CreateGameObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 2.2f, -3});
        cam.transform().LookAt({0, 1, 8});
        return *cam.AddComponent<Camera>();
    }
};

TEST_F(ShowcaseRenderTest, MeshesMadeByCodeAppearWhereTheCameraProjectsThem) {
    const Camera& cam = Street();
    QualitySettings::SetShadows(ShadowQuality::All);
    const Rgba red{0.85f, 0.12f, 0.1f, 1}, blue{0.1f, 0.25f, 0.85f, 1}, yellow{0.95f, 0.8f, 0.1f, 1};
    struct Shape { const char* name; std::shared_ptr<Mesh> mesh; Rgba colour; Vec3 at; Vec3 euler; };
    const std::vector<Vec2> tank{{-0.6f, 0}, {0.7f, 0}, {0.9f, 0.3f}, {0.4f, 0.55f}, {-0.5f, 0.5f}, {-0.8f, 0.2f}};
    const std::vector<Vec2> rim{{0.05f, -0.1f}, {0.35f, -0.1f}, {0.35f, -0.1f}, {0.38f, 0}, {0.35f, 0.1f}, {0.35f, 0.1f}, {0.05f, 0.1f}};
    // The heights rest the round shapes on the road: the cylinder is 1.2 high with its centre at
    // 0.6, and the tyre reaches 0.45 + 0.16 = 0.61 from its middle. Tyre and rim share one place
    // and one turn, so they form a wheel.
    const Shape shapes[] = {
        {"Cylinder", MeshBuilder::Cylinder(0.5f, 1.2f), red, {-2.6f, 0.6f, 6}, {}},
        {"Sphere", MeshBuilder::Sphere(0.6f), blue, {-1.2f, 0.6f, 7}, {}},
        {"Capsule", MeshBuilder::Capsule(0.35f, 1.6f), yellow, {0, 0.8f, 8}, {}},
        {"Tyre", MeshBuilder::Torus(0.45f, 0.16f), red, {1.3f, 0.61f, 7}, {0, 0, 90}},
        {"Tank", MeshBuilder::Extrude(tank, 0.5f), blue, {2.8f, 0.3f, 6.5f}, {0, -90, 0}},
        {"Rim", MeshBuilder::Lathe(rim), yellow, {1.3f, 0.61f, 7}, {0, 0, 90}},
    };
    for (const Shape& s : shapes) Solid(s.name, s.mesh, Material::Create(s.name, s.colour, 0.3f, 0.6f), s.at, s.euler);
    const RgbImage img = Draw(2);
    ASSERT_TRUE(window().SaveScreenshot(Shot("showcase.png")));
    for (const Shape& s : shapes) {
        if (std::string(s.name) == "Tyre") continue;  // its middle is the rim's
        const Vec3 p = cam.WorldToScreenPoint(s.at);
        // Must hold before the pixel is read, because a point behind the camera has no meaningful
        // place in the picture.
        ASSERT_GT(p.z, 0) << s.name << " is in front of the camera";
        const Rgba c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
        const float want[3] = {s.colour.r, s.colour.g, s.colour.b};
        const float got[3] = {c.r, c.g, c.b};
        // Only the strongest channel is compared, since light and shading change the brightness of
        // a colour. Red and yellow shapes both expect channel 0 and blue ones channel 2.
        const int strongest = static_cast<int>(std::max_element(want, want + 3) - want);
        EXPECT_EQ(static_cast<int>(std::max_element(got, got + 3) - got), strongest)
            << s.name << " at " << p.x << "," << p.y << " shows " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(ShowcaseRenderTest, TheTouchOverlayShowsOnAPhoneSizedWindow) {
    Street();
    const TouchOverlayParts o = BuildTouchOverlayParts(scene());
    o.field("buttonsVeh").SetActive(true);
    o.field("buttonsBike").SetActive(true);
    o.field("analog").SetActive(false);
    o.field("exitMotoButton").SetActive(true);
    o.field("speedoMeter").GetComponent<Text>()->text = "37 (3)";
    o.field("angleWheelie").GetComponent<Text>()->text = "<color=#ff9800>23 º</color>\n<color=#04b810>+7 R$</color>";
    const RgbImage img = Draw(3);
    ASSERT_TRUE(window().SaveScreenshot(Shot("overlay.png")));
    // The overlay is laid out for a height of 720 units, so one unit is half a pixel in this
    // window.
    const float scale = kHeight / 720.0f;
    // The throttle is green, drawn over the street.
    const ScreenRect throttle = o.field("forward").GetComponent<UIRect>()->screenRect();
    // Taken 8 units, or 4 pixels, inside the left edge at half height, away from the middle of the
    // button.
    const Rgba t = img.At(static_cast<int>(throttle.min.x + 8 * scale), static_cast<int>(throttle.center().y));
    EXPECT_GT(t.g, t.r * 1.5f);
    EXPECT_GT(t.g, t.b * 1.5f);
    // The read-outs have letters in them: light pixels that are not the sky's.
    for (const char* f : {"speedoMeter", "angleWheelie"}) {
        // The rectangle is read after Draw, so it matches the layout seen in the picture.
        const ScreenRect r = o.field(f).GetComponent<UIRect>()->screenRect();
        int letters = 0;
        for (int y = static_cast<int>(r.min.y); y < r.max.y; ++y)
            for (int x = static_cast<int>(r.min.x); x < r.max.x; ++x) {
                const Rgba c = img.At(x, y);
                // Counts bright coloured letters, and the next line counts white ones. No pixel
                // can pass both tests, as one needs a channel below 0.6 and the other all above
                // 0.9. The green of the reward line peaks at about 0.72, so for angleWheelie it is
                // the orange line that counts.
                if (std::max({c.r, c.g, c.b}) > 0.85f && std::min({c.r, c.g, c.b}) < 0.6f) ++letters;
                if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++letters;
            }
        EXPECT_GT(letters, 40) << f << " is empty";
    }
}

} // namespace
} // namespace wc::test
