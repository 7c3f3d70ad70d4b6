/*
 * Checks how a material stores its properties, how a renderer hands out shared and own materials,
 * and how a camera turns world points into screen points and back. The material test needs no
 * scene; the other two build objects in the live scene of their fixture. The renderer and camera
 * tests also switch objects off, because the list of renderers and the choice of main camera must
 * follow that state.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureMaker.h"
#include "platform/window/Screen.h"
#include "support/SceneFixture.h"

namespace wc::test {
namespace {

// A name that was never set reads as 0, so GetFloat alone can't tell a missing property from a
// stored zero; HasProperty can.
TEST(MaterialTest, PropertiesHaveDefaultsAndCopiesAreWhole) {
    Material m("ColorPrimaryTank", Rgba{0.2f, 0.3f, 0.4f, 1});
    EXPECT_EQ(m.metallic(), 0);
    EXPECT_EQ(m.glossiness(), 0.5f);
    EXPECT_EQ(m.GetFloat("_Unknown"), 0);
    EXPECT_FALSE(m.HasProperty("_Unknown"));
    m.SetFloat("_Metallic", 0.6f);
    // Colours can be reached by property name or through a field, and both must lead to the same
    // value: what is set here as _EmissionColor and _Color is read below as emission and color.
    m.SetColor("_EmissionColor", Rgba{1, 0, 0, 1});
    m.SetColor("_Color", Rgba{1, 1, 0, 1});
    m.mainTexture = TextureMaker::White();
    Material copy = m;
    copy.name = "ColorPrimary";
    copy.SetFloat("_Metallic", 0.1f);
    copy.color = Rgba{0, 0, 0, 1};
    EXPECT_EQ(m.metallic(), 0.6f) << "the copy has its own properties";
    EXPECT_EQ(m.color, (Rgba{1, 1, 0, 1}));
    EXPECT_EQ(copy.glossiness(), 0.5f);
    EXPECT_EQ(copy.emission, (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(copy.mainTexture, m.mainTexture) << "textures are shared, not copied";
}

using RendererComponentTest = SceneFixture;

TEST_F(RendererComponentTest, OwnMaterialsAreMadeOnceAndLeaveTheSharedOnesAlone) {
    auto paint = Material::Create("ColorPrimary", Rgba{1, 1, 1, 1});
    GameObject& a = scene().CreateGameObject("A");
    auto* ra = a.AddComponent<MeshRenderer>();
    ra->mesh = MeshBuilder::Box({1, 1, 1});
    ra->sharedMaterials = {paint};
    // Instantiate has to come before the first call of materials(), while the template still holds
    // nothing but the shared material.
    GameObject& b = scene().Instantiate(a);
    auto* rb = b.GetComponent<MeshRenderer>();
    EXPECT_EQ(rb->sharedMaterials[0], paint) << "a copy of a template shares its materials";
    // The first call of materials() makes the renderer's own copy, and later calls must return
    // that same object. Otherwise a colour set through one call would be lost at the next.
    Material* own = ra->materials()[0].get();
    EXPECT_NE(own, paint.get());
    EXPECT_EQ(ra->materials()[0].get(), own) << "asked again, the same copy";
    own->color = Rgba{1, 0, 0, 1};
    EXPECT_EQ(paint->color, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(rb->sharedMaterial(), paint.get());
    EXPECT_EQ(ra->worldBounds().max, (Vec3{0.5f, 0.5f, 0.5f}));
    const auto& all = MeshRenderer::all();
    EXPECT_NE(std::find(all.begin(), all.end(), rb), all.end());
    // The list was taken by reference, so the second search sees it as it stands after b is
    // switched off.
    b.SetActive(false);
    EXPECT_EQ(std::find(all.begin(), all.end(), rb), all.end()) << "hidden renderers are not drawn";
}

TEST_F(RendererComponentTest, TheMainCameraProjectsOnOurAxes) {
    // The untagged camera is made first, so being found first can't explain why the tagged one
    // wins. It is also the one to fall back on when the tagged camera is disabled.
    GameObject& other = scene().CreateGameObject("Other");
    other.AddComponent<Camera>();
    GameObject& g = scene().CreateGameObject("Main Camera");
    g.tag = "MainCamera";
    Camera* cam = g.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam) << "the tagged camera is the main one";
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other.GetComponent<Camera>());
    cam->SetEnabled(true);
    Screen::SetSize(1280, 720);
    // A point straight ahead lands in the middle of the screen, 1280 / 2 = 640 and 720 / 2 = 360,
    // and z is its distance in front of the camera.
    const Vec3 ahead = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 640, 1e-3f);
    EXPECT_NEAR(ahead.y, 360, 1e-3f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640) << "+x is on the right of the screen";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360) << "+y is up the screen";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";
    g.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint({10, 0, 0}).x, 640, 1e-2f) << "turned right, +x is straight ahead";
    const CameraRay ray = cam->ScreenPointToRay({640, 360});
    EXPECT_NEAR(ray.direction.x, 1, 1e-5f);
    // The point lies 5 units along the ray through pixel (100, 700), but starts from the origin of
    // the centre ray, so the check also relies on both rays leaving from one point.
    const Vec3 top = cam->WorldToScreenPoint(ray.origin + cam->ScreenPointToRay({100, 700}).direction * 5);
    EXPECT_NEAR(top.x, 100, 0.05f) << "a ray through a pixel projects back onto it";
    EXPECT_NEAR(top.y, 700, 0.05f);
}

} // namespace
} // namespace wc::test
