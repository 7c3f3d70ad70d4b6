#pragma once
// What runs the "Game" scene around the ride: the phone (assets/ui/phone.json) with its delivery
// marker and blip, the pause menu with the settings panel, the drone offer and the loading screen
// (assets/ui/pause_menu.json), the screen effects, and the game-scene manager that spawns the chosen
// bike at the spawn point. The delivery destinations are the city's.
namespace wc {

class Scene;

// Needs the rider's spawn point ("SpawnPoint") in the scene. Throws DataError naming the file and the
// entry when the layouts or the destinations are wrong.
void BuildPhone(Scene& scene);
void BuildGameManager(Scene& scene);

} // namespace wc
