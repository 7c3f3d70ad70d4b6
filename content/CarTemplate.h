#pragma once
// The small hatchback the rider can drive: four wheel colliders, front-wheel drive, engine sound, a
// seat with hand and foot points, the door clip and the trigger the rider's search reaches. Built from
// assets/cars/hatchback.json as the template "Car".
#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class Scene;

inline constexpr const char* kCarTemplateName = "Car";

GameObject& SpawnCar(Scene& scene, Vec3 position, Quat rotation);

} // namespace wc
