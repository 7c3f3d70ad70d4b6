#pragma once
// Colliders built from designer data, as the cars, trailers and props describe them.
#include <string>

#include "content/DesignerData.h"

namespace wc {

class BoxCollider;
class GameObject;
class WheelCollider;

// {"size": [x, y, z], "center": [x, y, z]}; the centre may be left out.
BoxCollider& AddBoxCollider(GameObject& g, const Json& data, const std::string& where, const DataReader& in);
// A wheel's suspension and tyre: radius, suspensionDistance, spring, mass, forwardFriction, sidewaysFriction.
WheelCollider& AddWheelCollider(GameObject& g, const Json& wheels, const std::string& where, const DataReader& in);

} // namespace wc
