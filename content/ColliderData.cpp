/*
 * Adds a box or wheel collider to a game object and fills it from JSON through the DataReader. The
 * component goes on before its values are read, so a missing or misshapen entry throws with a
 * partly set collider already on the object.
 */
#include "content/ColliderData.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"

namespace wc {

BoxCollider& AddBoxCollider(GameObject& g, const Json& data, const std::string& where, const DataReader& in) {
    auto* box = g.AddComponent<BoxCollider>();
    box->SetSize(in.Get<Vec3>(data, "size", where));
    // Without a "center" key the collider keeps the centre it was created with; one of the wrong
    // shape still fails.
    if (data.contains("center")) box->SetCenter(in.Get<Vec3>(data, "center", where));
    return *box;
}

WheelCollider& AddWheelCollider(GameObject& g, const Json& wheels, const std::string& where, const DataReader& in) {
    auto* wheel = g.AddComponent<WheelCollider>();
    wheel->SetRadius(in.Get<float>(wheels, "radius", where));
    wheel->SetSuspensionDistance(in.Get<float>(wheels, "suspensionDistance", where));
    wheel->SetSuspensionSpring(in.Get<JointSpring>(wheels, "spring", where));
    wheel->SetMass(in.Get<float>(wheels, "mass", where));
    wheel->SetForwardFriction(in.Get<WheelFrictionCurve>(wheels, "forwardFriction", where));
    wheel->SetSidewaysFriction(in.Get<WheelFrictionCurve>(wheels, "sidewaysFriction", where));
    return *wheel;
}

} // namespace wc
