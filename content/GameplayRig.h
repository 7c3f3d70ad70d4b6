#pragma once
// What every scene the player rides in shares: the touch overlay with its hub (the driving buttons
// report their designer directions, the menu buttons call their operations), the main camera with the
// bike camera, and the sun. "Game" and "TestTrack" build it the same way, so a ride on the test track
// feels exactly like one in the city. Its designer data is the "rig" block of assets/scenes/game.json.
#include <filesystem>

namespace wc {

class BikeCamera;
class GameObject;
class MobileController;
class Scene;

struct GameplayRig {
    GameObject* overlay = nullptr;  // the overlay's canvas root, carrying the hub
    MobileController* hub = nullptr;
    GameObject* camera = nullptr;   // "Main Camera": give it to the rider (ThirdPersonController::camera)
    BikeCamera* bikeCamera = nullptr;  // frames nothing until its `target` is set (the rider on foot)
    GameObject* sun = nullptr;      // "Sun"; a scene may re-aim it
};

// Builds the rig into a scene under construction. Throws DataError naming the file and the entry when
// the rig data does not fit the overlay (a button the layout lacks, an unknown field).
GameplayRig BuildGameplayRig(Scene& scene);
GameplayRig BuildGameplayRig(Scene& scene, const std::filesystem::path& dataFile);

} // namespace wc
