#pragma once
// Runs the "Game" scene as a whole: spawns the bike the player chose in the garage, opens and closes
// the pause menu and its settings panel, takes the player back to the main menu behind the loading
// screen, runs the drone view (a free camera over a frozen game, unlocked by an advert) and saves the
// drone view's pictures to the gallery.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vec3.h"

namespace wc {

class PostProcessVolume;

class GameManager : public Behaviour {
    WC_COMPONENT(GameManager)
public:
    // Bike templates in catalogue order: entry i is the bike of "Bike_Selected" = i.
    std::vector<Ref<GameObject>> prefabMotos;
    Ref<GameObject> loadingScreen;
    Ref<GameObject> buyDrone;
    Vec3 spawnPos;
    Vec3 spawnRot;
    Ref<PostProcessVolume> postProcessingVolume;
    Ref<GameObject> menuPause;
    // Panels of other canvases that make way for the drone view (the phone, which may be peeking with a
    // notification frozen in time over the drone's controls).
    std::vector<Ref<GameObject>> hideForDrone;

    static inline Ref<GameManager> instance;

    void SpawnNewBike();
    void ToggleMenuPause();
    void ToggleConfigMenu();
    void ToMainMenu();
    void ToggleDrone();
    void ToggleFocus();
    void BuyDrone();
    void BuyedDrone();
    void SaveScreenshot();
    Coroutine CaptureScreenshot();

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    bool droneOpen() const { return inDrone; }
    GameObject* spawnedBike() const { return spawned.get(); }

private:
    void FlipMenuBool(const char* parameter);
    void SetScreenshotHidden(bool hidden);

    bool inDrone = false;
    int selectedNewBikeIndex = 0;
    Ref<GameObject> spawned;
};

// "Screenshot_yyyy-MM-dd_HH-mm-ss.png" in 24-hour time.
std::string ScreenshotFileName(const LocalTime& time);

} // namespace wc
