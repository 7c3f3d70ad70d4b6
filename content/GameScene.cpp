// The city scene: the ground, the touch controls, the camera and the sun, the selected bike at the
// spawn point with the rider standing beside it, and a car parked nearby. The city, the phone and the
// police fill it as they arrive.
#include <memory>

#include "Scripts/MotoCustonsRef.h"
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "content/AdvertLayer.h"
#include "content/Assets.h"
#include "content/BikeCatalogue.h"
#include "content/CarTemplate.h"
#include "content/GameplayRig.h"
#include "content/RiderTemplate.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureMaker.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

constexpr const char* kFile = "scenes/game.json";

template <class T>
T Read(const Json& j, const char* block, const char* key) {
    if (!j.contains(block) || !j[block].is_object() || !j[block].contains(key))
        throw DataError(std::string(kFile) + ": " + block + ": missing \"" + key + "\"");
    T value{};
    std::string error;
    if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, j[block][key], nullptr, error))
        throw DataError(std::string(kFile) + ": " + block + "." + key + ": " + error);
    return value;
}

void BuildGround(Scene& s, const Json& data) {
    const Vec2 size = Read<Vec2>(data, "ground", "size");
    GameObject& ground = s.CreateGameObject("Ground");
    // The collider's top face is the road surface at y = 0.
    auto* box = ground.AddComponent<BoxCollider>();
    box->SetSize({size.x, 1, size.y});
    box->SetCenter({0, -0.5f, 0});
    auto* renderer = ground.AddComponent<MeshRenderer>();
    renderer->mesh = MeshBuilder::Plane(size, 1);
    renderer->isStatic = true;
    auto material = Material::Create("Ground", Read<Rgba>(data, "ground", "color"), 0, 0.3f);
    const std::string texture = Read<std::string>(data, "ground", "texture");
    if (texture == "asphalt") material->mainTexture = TextureMaker::Asphalt();
    else if (texture == "concrete") material->mainTexture = TextureMaker::Concrete();
    else if (texture == "grass") material->mainTexture = TextureMaker::Grass();
    else throw DataError(std::string(kFile) + ": ground.texture: unknown texture \"" + texture + "\" (asphalt, concrete, grass)");
    const float tile = Read<float>(data, "ground", "metresPerTile");
    material->textureScale = {1 / tile, 1 / tile};
    renderer->sharedMaterials = {material};
}

int SelectedBike() {
    const auto& names = BikeTemplateNames();
    const int selected = Store::Current().GetInt("Bike_Selected", 0);
    if (selected >= 0 && selected < static_cast<int>(names.size())) return selected;
    // A store from another build can name a bike this catalogue lacks: ride the first rather than crash.
    Log::Warning("Bike_Selected = " + std::to_string(selected) + " fora do catálogo (" + std::to_string(names.size()) +
                 " motos); usando a moto 0");
    return 0;
}

void BuildGame(SceneBuilder& b) {
    auto rig = std::make_shared<GameplayRig>();
    b.Step([rig](Scene& s) {
        const Json data = LoadAsset(kFile);
        BuildGround(s, data);
        GameObject& spawn = s.CreateGameObject("SpawnPoint");
        spawn.transform().SetPosition(Read<Vec3>(data, "spawnPoint", "position"));
        spawn.transform().SetEulerAngles(Read<Vec3>(data, "spawnPoint", "eulerAngles"));
        *rig = BuildGameplayRig(s);
        BuildAdvertLayer(s);
    });
    b.Step([](Scene& s) {
        const Transform& spawn = s.Find("SpawnPoint")->transform();
        const int index = SelectedBike();
        GameObject& bike = SpawnBike(s, BikeTemplateNames()[static_cast<std::size_t>(index)], spawn.position(), spawn.rotation());
        // The bike looks as the player left it in the garage.
        if (auto* custom = bike.GetComponent<MotoCustonsRef>()) {
            custom->indexBike = index;
            custom->LoadModifications();
        }
    });
    b.Step([rig](Scene& s) {
        const Json data = LoadAsset(kFile);
        const Transform& spawn = s.Find("SpawnPoint")->transform();
        const Vec3 riderAt = spawn.TransformPoint(Read<Vec3>(data, "rider", "offsetFromSpawn"));
        GameObject& rider = SpawnRider(s, riderAt, spawn.rotation() * Quat::Euler(Read<Vec3>(data, "rider", "eulerAngles")));
        rider.GetComponent<ThirdPersonController>()->camera = rig->camera;
        rig->bikeCamera->target = &rider.transform();
        SpawnCar(s, Read<Vec3>(data, "car", "position"), Quat::Euler(Read<Vec3>(data, "car", "eulerAngles")));
    });
}

} // namespace
WC_REGISTER_SCENE("Game", BuildGame)
} // namespace wc
