#pragma once
// A police car: the city's ordinary car repainted white with black doors, a light bar and a siren,
// driven by the vehicle AI (its controller set to AI) and chasing the rider (assets/cars/police.json).
#include <string>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class GameObject;
class Scene;

GameObject& SpawnPoliceCar(Scene& scene, const std::string& name, Vec3 position, Quat rotation);

} // namespace wc
