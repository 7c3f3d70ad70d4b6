/*
 * Turns the ordinary car into a police car from one data file: it spawns the car, swaps its paint,
 * then adds lamps, a siren, a map blip, a pathfinder and the AI. SpawnPoliceCar runs these steps
 * in order and hands each helper its own piece of the Json. The helpers read through In(), so a
 * data error names the file and the place. Cars with the same siren data share one clip, which
 * Siren remembers between calls.
 */
#include "content/PoliceCarSpawn.h"

#include <cmath>

#include "Scripts/PoliceCar.h"
#include "Scripts/PoliceLights.h"
#include "Scripts/VehicleController.h"
#include "content/Assets.h"
#include "content/CarTemplate.h"
#include "content/DesignerData.h"
#include "platform/ai/MinimapBlip.h"
#include "platform/ai/VehicleAI.h"
#include "platform/ai/VehiclePathfinder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace wc {
namespace {

constexpr const char* kFile = "cars/police.json";
constexpr int kSampleRate = 22050;

const DataReader& In() {
    static const DataReader reader(std::string("assets/") + kFile);
    return reader;
}

// The new material is again named "paint", so a later Repaint still finds it. That lets the doors
// be painted over after the whole car has been.
std::shared_ptr<Material> Paint(const Json& j, const char* key) {
    const Json& m = In().At(j, key, "police");
    auto material = Material::Create("paint", In().Get<Rgba>(m, "color", key), In().Get<float>(m, "metallic", key), In().Get<float>(m, "glossiness", key));
    return material;
}

// Every renderer under `root` drawing with a material named "paint" draws with `paint` instead.
void Repaint(Transform& root, const std::shared_ptr<Material>& paint) {
    for (MeshRenderer* r : root.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // The list is copied, edited and put back, and a slot gets another pointer instead of a
        // new colour. The old material itself is not touched, so whatever else draws with it keeps
        // its look.
        std::vector<std::shared_ptr<Material>> list = r->sharedMaterials;
        bool changed = false;
        for (auto& m : list)
            if (m && m->name == "paint") {
                m = paint;
                changed = true;
            }
        if (changed) r->sharedMaterials = list;
    }
}

// `name` serves as the object's name, the material's name and the place in error messages. The
// position is local to the car, so the lamp moves with it.
MeshRenderer& Lamp(GameObject& car, const std::string& name, const Json& data) {
    GameObject& g = car.scene().CreateGameObject(name, &car.transform());
    g.transform().SetLocalPosition(In().Get<Vec3>(data, "position", name));
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box(In().Get<Vec3>(data, "size", name));
    r->sharedMaterials = {Material::Create(name, In().Get<Rgba>(data, "color", name), 0.1f, 0.9f)};
    return *r;
}

std::vector<float> Wail(float low, float high, int n) {
    std::vector<float> samples(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float sweep = 0.5f - 0.5f * std::cos(6.2831853f * t);
        phase += (low + (high - low) * sweep) / kSampleRate;
        const float x = static_cast<float>(std::sin(6.283185307 * phase));
        // A quiet square wave sharpens the sine. Their peaks add up to 0.45 + 0.12 = 0.57, well
        // inside the range of -1 to 1.
        samples[static_cast<std::size_t>(i)] = 0.45f * x + 0.12f * (x > 0 ? 1.0f : -1.0f);
    }
    return samples;
}

// A wail: the pitch sweeps up and down between the two notes once a cycle. Every police car of a city
// wails alike, so they share one clip, and it is computed when the first siren sounds.
std::shared_ptr<AudioClip> Siren(const Json& s) {
    const float low = In().Get<float>(s, "lowHertz", "siren"), high = In().Get<float>(s, "highHertz", "siren");
    const float cycle = In().Get<float>(s, "cycleSeconds", "siren");
    // Said now, while the city loads, not when the first chase starts and the wail is computed.
    if (!(cycle > 0)) In().Fail("siren", "cycleSeconds: must be above 0");
    const int n = static_cast<int>(cycle * kSampleRate);
    struct Made {
        float low, high;
        int n;
        // Weak, so remembering the clip does not keep it alive: once its last owner is gone,
        // lock() gives null and the next car makes a new one.
        std::weak_ptr<AudioClip> clip;
    };
    static Made made{0, 0, 0, {}};
    if (auto clip = made.clip.lock(); clip && made.low == low && made.high == high && made.n == n) return clip;
    // The numbers are captured by value because Wail runs after this function has returned. A
    // cycle of 2 seconds makes n 44100 samples.
    auto clip = std::make_shared<AudioClip>("police_siren", static_cast<std::size_t>(n), kSampleRate,
                                            [=] { return Wail(low, high, n); });
    made = Made{low, high, n, clip};
    return clip;
}

} // namespace

GameObject& SpawnPoliceCar(Scene& scene, const std::string& name, Vec3 position, Quat rotation) {
    const Json data = LoadAsset(kFile);
    GameObject& car = SpawnCar(scene, position, rotation);
    // Must come before the door is looked up, since that path starts with the car's new name.
    car.name = name;
    car.GetComponent<VehicleController>()->isAI = true;
    Repaint(car.transform(), Paint(data, "paint"));
    if (GameObject* door = scene.Find(name + "/DoorHinge")) Repaint(door->transform(), Paint(data, "doorPaint"));

    const Json& bar = In().At(data, "lightBar", "police");
    Lamp(car, "LightBar", In().At(bar, "base", "lightBar"));
    auto* lights = car.AddComponent<PoliceLights>();
    lights->redLamp = &Lamp(car, "LampRed", In().At(bar, "red", "lightBar"));
    lights->blueLamp = &Lamp(car, "LampBlue", In().At(bar, "blue", "lightBar"));
    lights->flashHertz = In().Get<float>(In().At(data, "lights", "police"), "flashHertz", "lights");

    const Json& s = In().At(data, "siren", "police");
    auto* siren = scene.CreateGameObject("Siren", &car.transform()).AddComponent<AudioSource>();
    siren->clip = Siren(s);
    siren->loop = true;
    siren->SetVolume(In().Get<float>(s, "volume", "siren"));
    siren->spatialBlend = In().Get<float>(s, "spatialBlend", "siren");
    siren->maxDistance = In().Get<float>(s, "maxDistance", "siren");
    lights->siren = siren;

    auto* blip = car.AddComponent<MinimapBlip>();
    blip->color = In().Get<Rgba>(In().At(data, "blip", "police"), "color", "blip");
    blip->radius = In().Get<float>(In().At(data, "blip", "police"), "radius", "blip");
    blip->SetEnabled(false);
    lights->blip = blip;

    car.AddComponent<VehiclePathfinder>();
    auto* ai = car.AddComponent<VehicleAI>();
    ApplyFields(*ai, In().At(data, "ai", "police"), DataSource{std::string("assets/") + kFile, name});
    car.AddComponent<PoliceCar>();
    return car;
}

} // namespace wc
