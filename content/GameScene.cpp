// The city scene: the city, the touch controls, the camera and the sun, the game-scene manager (which
// spawns the selected bike at the spawn point), the phone and the pause menu, the rider standing beside
// the spawn point, a car parked nearby with the trailer behind it, and the police around the city.
#include <memory>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "content/AdvertLayer.h"
#include "content/Assets.h"
#include "content/CarTemplate.h"
#include "content/City.h"
#include "content/DesignerData.h"
#include "content/GameMenus.h"
#include "content/GameplayRig.h"
#include "content/RiderTemplate.h"
#include "content/TrailerTemplate.h"
#include "platform/core/DataFile.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace wc {
namespace {

constexpr const char* kFile = "scenes/game.json";

const DataReader kReader{kFile};

// data[block][key]; a missing block reads as a block without the key.
template <class T>
T Read(const Json& data, const char* block, const char* key) {
    static const Json none = Json::object();
    return kReader.Get<T>(data.contains(block) ? data[block] : none, key, block);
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
        BuildAdvertLayer(s);
    });
    // The game-scene manager spawns the chosen bike at the spawn point when the scene starts.
    b.Step([](Scene& s) { BuildGameManager(s); });
    b.Step([](Scene& s) { BuildPhone(s); });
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
