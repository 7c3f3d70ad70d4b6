#pragma once
// The garage the main menu shows its bikes in: a room with a concrete floor, walls with lit strips and
// posters, the round display stand, the sun through the open front, and the menu camera.
namespace wc {

class GameObject;
class Scene;

struct GarageRoom {
    GameObject* camera = nullptr;
    GameObject* stand = nullptr;
};

// From assets/scenes/main_menu.json; a data error names the file and the field.
GarageRoom BuildGarageRoom(Scene& scene);

} // namespace wc
