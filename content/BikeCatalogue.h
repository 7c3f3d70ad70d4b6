#pragma once
// The bikes of the game, in catalogue order: index i is the "Bike_Selected" number i. Each is a template
// built from its own designer file under assets/bikes/ (assets/bikes/catalogue.json lists them in order).
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class GameObject;
class Scene;

// Template names in catalogue order. Throws DataError naming the file when the catalogue is broken.
const std::vector<std::string>& BikeTemplateNames();

// A live bike of that template standing on the ground at `groundPoint` (the template's root sits at its
// ride height above its wheels' contact points, so a spawn point on the ground is all a scene needs).
GameObject& SpawnBike(Scene& scene, std::string_view templateName, Vec3 groundPoint, Quat rotation);

} // namespace wc
