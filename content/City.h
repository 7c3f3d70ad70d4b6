#pragma once
// The city of the "Game" scene, built from assets/city/city.json: streets, blocks, the rim, the
// navigation mesh of its streets, and the places of what the game puts in it.
#include <vector>

#include "platform/math/Vec3.h"

namespace wc {

class GameObject;
class Scene;
class Transform;

// Builds the city's static world and its navigation mesh into a scene under construction; returns the
// "City" root.
GameObject& BuildCity(Scene& scene);
// Adds what lives in the built city: the police and their manager, the rescue of whatever falls out of
// the world, the minimap and its route from `rider`.
void PopulateCity(Scene& scene, Transform& rider);

// The delivery destinations of the city, in world coordinates (the phone's `positions`).
std::vector<Vec3> CityDeliveryPositions();

} // namespace wc
