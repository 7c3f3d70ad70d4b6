#pragma once
// The player's rider: a person in a helmet with the delivery bag on his back, an animated humanoid
// skeleton with hand and foot IK, a ragdoll body per main bone and a character capsule. Built from
// assets/rider/rider.json as the template "Rider".
#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace wc {

class Scene;

inline constexpr const char* kRiderTemplateName = "Rider";

// A live rider at that spot; its ThirdPersonController becomes the singleton when it starts. Give it
// the camera (ThirdPersonController::camera) before the first frame.
GameObject& SpawnRider(Scene& scene, Vec3 position, Quat rotation);

} // namespace wc
