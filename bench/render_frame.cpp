// Frame time of a test track in a 1280 x 720 window (under Xvfb on a machine without a display) against
// an empty frame in the same run, with the draw calls and triangles of each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "content/TouchOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureMaker.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"

namespace wc {
namespace {

MeshRenderer& Put(Scene& s, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at, bool isStatic,
                  Transform* parent = nullptr) {
    GameObject& g = s.CreateGameObject(name, parent);
    g.transform().SetLocalPosition(at);
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterials = {std::move(m)};
    r->isStatic = isStatic;
    return *r;
}

// A square loop of road through eight blocks of buildings with pavements, grass, lamp posts and trees,
// a bike of 30 parts with its rider, and the touch overlay: about what the "Game" scene draws.
void BuildTrack(Scene& s) {
    auto road = Material::Create("Road", Rgba{1, 1, 1, 1}, 0, 0.15f);
    road->mainTexture = TextureMaker::Asphalt(256);
    auto pavement = Material::Create("Pavement", Rgba{1, 1, 1, 1}, 0, 0.1f);
    pavement->mainTexture = TextureMaker::Concrete(256);
    auto grass = Material::Create("Grass", Rgba{1, 1, 1, 1}, 0, 0.05f);
    grass->mainTexture = TextureMaker::Grass(256);
    auto facade = Material::Create("Facade", Rgba{1, 1, 1, 1}, 0, 0.3f);
    facade->mainTexture = TextureMaker::Windows(256, 4, 4, Rgba{0.85f, 0.78f, 0.66f, 1});
    auto facade2 = Material::Create("Facade2", Rgba{1, 1, 1, 1}, 0, 0.3f);
    facade2->mainTexture = TextureMaker::Windows(256, 3, 5, Rgba{0.62f, 0.68f, 0.74f, 1}, 9);
    auto metal = Material::Create("Pole", Rgba{0.3f, 0.32f, 0.35f, 1}, 0.8f, 0.6f);
    auto leaves = Material::Create("Leaves", Rgba{0.2f, 0.45f, 0.18f, 1}, 0, 0.1f);
    auto bark = Material::Create("Bark", Rgba{0.35f, 0.25f, 0.15f, 1}, 0, 0.1f);

    Put(s, "Grass", MeshBuilder::Plane({600, 600}, 0.2f), grass, {0, -0.02f, 0}, true);
    constexpr float kHalf = 120;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side % 2 == 0;
        const float off = (side < 2 ? 1 : -1) * kHalf;
        const Vec3 centre = alongX ? Vec3{0, 0, off} : Vec3{off, 0, 0};
        const Vec2 size = alongX ? Vec2{2 * kHalf + 12, 12} : Vec2{12, 2 * kHalf + 12};
        Put(s, "Road", MeshBuilder::Plane(size, 0.25f), road, centre, true);
        for (float lane : {-8.0f, 8.0f}) {
            const Vec3 p = alongX ? centre + Vec3{0, 0.1f, lane} : centre + Vec3{lane, 0.1f, 0};
            Put(s, "Pavement", MeshBuilder::Box(alongX ? Vec3{2 * kHalf, 0.2f, 4} : Vec3{4, 0.2f, 2 * kHalf}, 0.5f), pavement, p, true);
        }
        for (int i = 0; i < 14; ++i) {
            const float t = -kHalf + 10 + i * 16.5f;
            for (float outward : {-1.0f, 1.0f}) {
                const float h = 12 + 7 * ((i * 7 + side * 3) % 4);
                const float d = 17 * outward;
                const Vec3 p = alongX ? Vec3{t, h / 2, off + d} : Vec3{off + d, h / 2, t};
                Put(s, "Building", MeshBuilder::Box({12, h, 12}, 1.0f / 12), (i + side) % 2 ? facade : facade2, p, true);
                const Vec3 lamp = alongX ? Vec3{t + 8, 2.5f, off + 10.5f * outward} : Vec3{off + 10.5f * outward, 2.5f, t + 8};
                Put(s, "Lamp", MeshBuilder::Cylinder(0.08f, 5, 8), metal, lamp, true);
            }
            const Vec3 tree = alongX ? Vec3{t + 4, 0, off - 30} : Vec3{off - 30, 0, t + 4};
            Put(s, "Trunk", MeshBuilder::Cylinder(0.2f, 3, 10), bark, tree + Vec3{0, 1.5f, 0}, true);
            Put(s, "Crown", MeshBuilder::Sphere(1.8f, 14, 10), leaves, tree + Vec3{0, 4, 0}, true);
        }
    }

    GameObject& bike = s.CreateGameObject("Bike");
    bike.transform().SetPosition({0, 0, -kHalf});
    bike.transform().SetEulerAngles({0, 90, 0});
    auto paint = Material::Create("ColorPrimary", Rgba{0.8f, 0.1f, 0.1f, 1}, 0.6f, 0.7f);
    auto rubber = Material::Create("Tyre", Rgba{0.08f, 0.08f, 0.08f, 1}, 0, 0.3f);
    auto chrome = Material::Create("Chrome", Rgba{0.8f, 0.8f, 0.82f, 1}, 1, 0.9f);
    for (float z : {-0.7f, 0.7f}) {
        Put(s, "Tyre", MeshBuilder::Torus(0.3f, 0.1f, 32, 12), rubber, {0, 0.4f, z}, false, &bike.transform()).transform().SetLocalEulerAngles({0, 0, 90});
        Put(s, "Rim", MeshBuilder::Cylinder(0.25f, 0.06f, 24), chrome, {0, 0.4f, z}, false, &bike.transform()).transform().SetLocalEulerAngles({0, 0, 90});
    }
    for (int i = 0; i < 26; ++i)
        Put(s, "Part", MeshBuilder::Box({0.1f, 0.1f, 0.5f}), i % 3 ? paint : chrome, {0, 0.5f + 0.03f * i, -0.6f + 0.05f * i}, false, &bike.transform());
    Put(s, "Rider", MeshBuilder::Capsule(0.25f, 1.6f), Material::Create("Jacket", Rgba{0.1f, 0.2f, 0.5f, 1}), {0, 1.2f, -0.1f}, false, &bike.transform());

    GameObject& sun = s.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({45, 30, 0});
    sun.AddComponent<Light>();
    GameObject& cam = s.CreateGameObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({-6, 2.5f, -kHalf + 1});
    cam.transform().LookAt({4, 1, -kHalf});
    cam.AddComponent<Camera>()->farClipPlane = 350;

    const TouchOverlayParts o = BuildTouchOverlayParts(s);
    o.field("buttonsVeh").SetActive(true);
    o.field("buttonsBike").SetActive(true);
    o.field("analog").SetActive(false);
    o.field("speedoMeter").GetComponent<Text>()->text = "37 (3)";
    o.field("angleWheelie").GetComponent<Text>()->text = "<color=#ff9800>23 º</color>\n<color=#04b810>+7 R$</color>";
}

void EmptyScene(Scene& s) {
    GameObject& cam = s.CreateGameObject("Main Camera");
    cam.AddComponent<Camera>();
}

void RunFrames(benchmark::State& state, void (*build)(Scene&), bool shadows) {
    Runtime::Reset();
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(WindowOptions{1280, 720, "bench", false, false, false});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SceneManager::Register("Bench", [build](SceneBuilder& b) { b.Step(build); });
    SceneManager::LoadScene("Bench");
    QualitySettings::Reset();
    QualitySettings::SetShadows(shadows ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    QualitySettings::SetShadowResolution(ShadowResolution::Low);
    QualitySettings::SetShadowDistance(18);
    Scene* scene = SceneManager::activeScene();
    for (int i = 0; i < 3; ++i) {  // uploads and batching happen in the first frames
        Runtime::Frame(1.0 / 60);
        window->Render(scene);
    }
    for (auto _ : state) {
        window->PollEvents();
        Runtime::Frame(1.0 / 60);
        window->Render(scene);
        window->renderer().Finish();
    }
    state.counters["draw_calls"] = window->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(window->stats().triangles);
    state.counters["static_batches"] = window->stats().staticBatches;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    window.reset();
    Runtime::Reset();
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, &EmptyScene, false); }
// Argument: 1 with the low shadow setting the graphics menu starts with, 0 with shadows off.
void BM_TestTrackFrame(benchmark::State& state) { RunFrames(state, &BuildTrack, state.range(0) != 0); }

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TestTrackFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
} // namespace wc

BENCHMARK_MAIN();
