#include "Scripts/GameManager.h"

#include <cstdio>

#include "Scripts/MonetizationManager.h"
#include "Scripts/MotoCustonsRef.h"
#include "Scripts/MotoPhysic/MotoSound.h"
#include "Scripts/SceneLoadScreen.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Quat.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/store/Store.h"

namespace wc {

WC_REGISTER_COMPONENT(GameManager)

void GameManager::Reflect(Reflector& r) {
    r.Field("prefabMotos", prefabMotos);
    r.Field("loadingScreen", loadingScreen);
    r.Field("buyDrone", buyDrone);
    r.Field("spawnPos", spawnPos);
    r.Field("spawnRot", spawnRot);
    r.Field("postProcessingVolume", postProcessingVolume);
    r.Field("menuPause", menuPause);
    r.Field("hideForDrone", hideForDrone);
    r.Op("SpawnNewBike", &GameManager::SpawnNewBike);
    r.Op("ToggleMenuPause", &GameManager::ToggleMenuPause);
    r.Op("ToggleConfigMenu", &GameManager::ToggleConfigMenu);
    r.Op("ToMainMenu", &GameManager::ToMainMenu);
    r.Op("ToggleDrone", &GameManager::ToggleDrone);
    r.Op("ToggleFocus", &GameManager::ToggleFocus);
    r.Op("BuyDrone", &GameManager::BuyDrone);
    r.Op("BuyedDrone", &GameManager::BuyedDrone);
    r.Op("SaveScreenshot", &GameManager::SaveScreenshot);
}

void GameManager::Start() {
    instance = this;
    selectedNewBikeIndex = Store::Current().GetInt("Bike_Selected", 0);
    SpawnNewBike();
}

void GameManager::SpawnNewBike() {
    if (prefabMotos.empty()) return;
    const int count = static_cast<int>(prefabMotos.size());
    int index = selectedNewBikeIndex;
    if (index < 0 || index >= count) {
        // A store from another build can name a bike this catalogue lacks: ride the first rather than crash.
        Log::Warning("Bike_Selected = " + std::to_string(index) + " fora do catálogo (" + std::to_string(count) +
                     " motos); usando a moto 0");
        index = 0;
    }
    const GameObject* original = prefabMotos[static_cast<std::size_t>(index)].get();
    if (!original) return;
    const Quat rotation = Quat::Euler(spawnRot.x, spawnRot.y, spawnRot.z);
    // A bike template's root sits at its ride height above its wheels' contact points, so the spawn
    // point is a point on the ground.
    const Vec3 rideHeight = original->transform().localPosition();
    spawned = &gameObject().scene().Instantiate(*original, spawnPos + rotation * rideHeight, rotation);
    // The bike looks as the player left it in the garage.
    if (MotoCustonsRef* custom = spawned->GetComponent<MotoCustonsRef>()) {
        custom->indexBike = index;
        custom->LoadModifications();
    }
    if (const MotoSound* sound = spawned->GetComponent<MotoSound>()) sound->PrepareClips();
}

void GameManager::FlipMenuBool(const char* parameter) {
    GameObject* menu = menuPause.get();
    Animator* animator = menu ? menu->GetComponent<Animator>() : nullptr;
    if (animator) animator->SetBool(parameter, !animator->GetBool(parameter));
}

void GameManager::ToggleMenuPause() { FlipMenuBool("InMenu"); }

void GameManager::ToggleConfigMenu() { FlipMenuBool("FullRed"); }

void GameManager::ToMainMenu() {
    // The loading screen's last 0.6 s count game time: from a frozen drone view the switch would never
    // come, behind a screen that covers the drone's own way out.
    if (inDrone) ToggleDrone();
    StartCoroutine(LoadSceneBehindLoadingScreen(loadingScreen, "MainMenu"));
}

void GameManager::BuyDrone() {
    if (MonetizationManager* adverts = MonetizationManager::instance.get()) adverts->ShowInterstitialAd("BuyDrone");
}

void GameManager::BuyedDrone() {
    Store::Current().SetInt("HasDrone", 1);
    // The offer that sold the drone goes, or it would stay over the drone view it opened.
    if (GameObject* offer = buyDrone.get()) offer->SetActive(false);
    inDrone = false;
    ToggleDrone();
}

std::string ScreenshotFileName(const LocalTime& t) {
    char name[64];
    std::snprintf(name, sizeof name, "Screenshot_%04d-%02d-%02d_%02d-%02d-%02d.png", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return name;
}

} // namespace wc
