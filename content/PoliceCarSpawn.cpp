#include "content/PoliceCarSpawn.h"

#include <cmath>

#include "Scripts/PoliceCar.h"
#include "Scripts/PoliceLights.h"
#include "Scripts/VehicleController.h"
#include "content/Assets.h"
#include "content/CarTemplate.h"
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

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DataError(std::string("assets/") + kFile + ": " + where + ": " + what);
}

const Json& At(const Json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    return j.at(key);
}

template <class T>
T Read(const Json& j, const char* key, const std::string& where) {
    T value{};
    std::string error;
    if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, At(j, key, where), nullptr, error)) Fail(where + "." + key, error);
    return value;
}

std::shared_ptr<Material> Paint(const Json& j, const char* key) {
    const Json& m = At(j, key, "police");
    auto material = Material::Create("paint", Read<Rgba>(m, "color", key), Read<float>(m, "metallic", key), Read<float>(m, "glossiness", key));
    return material;
}

// Every renderer under `root` drawing with a material named "paint" draws with `paint` instead.
void Repaint(Transform& root, const std::shared_ptr<Material>& paint) {
    for (MeshRenderer* r : root.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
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

MeshRenderer& Lamp(GameObject& car, const std::string& name, const Json& data) {
    GameObject& g = car.scene().CreateGameObject(name, &car.transform());
    g.transform().SetLocalPosition(Read<Vec3>(data, "position", name));
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box(Read<Vec3>(data, "size", name));
    r->sharedMaterials = {Material::Create(name, Read<Rgba>(data, "color", name), 0.1f, 0.9f)};
    return *r;
}

// A wail: the pitch sweeps up and down between the two notes once a cycle.
std::shared_ptr<AudioClip> Siren(const Json& s) {
    const float low = Read<float>(s, "lowHertz", "siren"), high = Read<float>(s, "highHertz", "siren");
    const float cycle = Read<float>(s, "cycleSeconds", "siren");
    const int n = static_cast<int>(cycle * kSampleRate);
    std::vector<float> samples(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float sweep = 0.5f - 0.5f * std::cos(6.2831853f * t);
        phase += (low + (high - low) * sweep) / kSampleRate;
        const float x = static_cast<float>(std::sin(6.283185307 * phase));
        samples[static_cast<std::size_t>(i)] = 0.45f * x + 0.12f * (x > 0 ? 1.0f : -1.0f);
    }
    return std::make_shared<AudioClip>("police_siren", std::move(samples), kSampleRate);
}

} // namespace

GameObject& SpawnPoliceCar(Scene& scene, const std::string& name, Vec3 position, Quat rotation) {
    const Json data = LoadAsset(kFile);
    GameObject& car = SpawnCar(scene, position, rotation);
    car.name = name;
    car.GetComponent<VehicleController>()->isAI = true;
    Repaint(car.transform(), Paint(data, "paint"));
    if (GameObject* door = scene.Find(name + "/DoorHinge")) Repaint(door->transform(), Paint(data, "doorPaint"));

    const Json& bar = At(data, "lightBar", "police");
    Lamp(car, "LightBar", At(bar, "base", "lightBar"));
    auto* lights = car.AddComponent<PoliceLights>();
    lights->redLamp = &Lamp(car, "LampRed", At(bar, "red", "lightBar"));
    lights->blueLamp = &Lamp(car, "LampBlue", At(bar, "blue", "lightBar"));
    lights->flashHertz = Read<float>(At(data, "lights", "police"), "flashHertz", "lights");

    const Json& s = At(data, "siren", "police");
    auto* siren = scene.CreateGameObject("Siren", &car.transform()).AddComponent<AudioSource>();
    siren->clip = Siren(s);
    siren->loop = true;
    siren->SetVolume(Read<float>(s, "volume", "siren"));
    siren->spatialBlend = Read<float>(s, "spatialBlend", "siren");
    siren->maxDistance = Read<float>(s, "maxDistance", "siren");
    lights->siren = siren;

    auto* blip = car.AddComponent<MinimapBlip>();
    blip->color = Read<Rgba>(At(data, "blip", "police"), "color", "blip");
    blip->radius = Read<float>(At(data, "blip", "police"), "radius", "blip");
    blip->SetEnabled(false);
    lights->blip = blip;

    car.AddComponent<VehiclePathfinder>();
    auto* ai = car.AddComponent<VehicleAI>();
    ApplyFields(*ai, At(data, "ai", "police"), DataSource{std::string("assets/") + kFile, name});
    car.AddComponent<PoliceCar>();
    return car;
}

} // namespace wc
