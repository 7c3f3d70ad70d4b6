// The city scene: the city, the touch controls, the camera and the sun, the selected bike at the
// spawn point with the rider standing beside it, and a car parked nearby. The city, the phone and the
// police fill it as they arrive.
#include <memory>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "content/Assets.h"
#include "content/BikeCatalogue.h"
#include "content/CarTemplate.h"
#include "content/City.h"
#include "content/GameplayRig.h"
#include "content/RiderTemplate.h"
#include "content/TrailerTemplate.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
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

std::string SelectedBike() {
    const auto& names = BikeTemplateNames();
    const int selected = Store::Current().GetInt("Bike_Selected", 0);
    if (selected >= 0 && selected < static_cast<int>(names.size())) return names[static_cast<std::size_t>(selected)];
    // A store from another build can name a bike this catalogue lacks: ride the first rather than crash.
    Log::Warning("Bike_Selected = " + std::to_string(selected) + " fora do catálogo (" + std::to_string(names.size()) +
                 " motos); usando a moto 0");
    return names.front();
}

void BuildGame(SceneBuilder& b) {
    auto rig = std::make_shared<GameplayRig>();
    b.Step([rig](Scene& s) {
        const Json data = LoadAsset(kFile);
        BuildCity(s);
        GameObject& spawn = s.CreateGameObject("SpawnPoint");
        spawn.transform().SetPosition(Read<Vec3>(data, "spawnPoint", "position"));
        spawn.transform().SetEulerAngles(Read<Vec3>(data, "spawnPoint", "eulerAngles"));
        *rig = BuildGameplayRig(s);
    });
    b.Step([](Scene& s) {
        const Transform& spawn = s.Find("SpawnPoint")->transform();
        SpawnBike(s, SelectedBike(), spawn.position(), spawn.rotation());
    });
    b.Step([rig](Scene& s) {
        const Json data = LoadAsset(kFile);
        const Transform& spawn = s.Find("SpawnPoint")->transform();
        const Vec3 riderAt = spawn.TransformPoint(Read<Vec3>(data, "rider", "offsetFromSpawn"));
        GameObject& rider = SpawnRider(s, riderAt, spawn.rotation() * Quat::Euler(Read<Vec3>(data, "rider", "eulerAngles")));
        rider.GetComponent<ThirdPersonController>()->camera = rig->camera;
        rig->bikeCamera->target = &rider.transform();
        SpawnCar(s, Read<Vec3>(data, "car", "position"), Quat::Euler(Read<Vec3>(data, "car", "eulerAngles")));
        PopulateCity(s, rider.transform());
    });
    // The trailer waits behind the parked car.
    b.Step([](Scene& s) {
        const Json data = LoadAsset(kFile);
        SpawnTrailer(s, Read<Vec3>(data, "trailer", "position"), Quat::Euler(Read<Vec3>(data, "trailer", "eulerAngles")));
    });
}

} // namespace
WC_REGISTER_SCENE("Game", BuildGame)
} // namespace wc
