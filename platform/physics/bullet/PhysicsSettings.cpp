/*
 * Starts the shared settings with every layer colliding with every other and two layers named.
 */
#include "platform/physics/bullet/PhysicsSettings.h"

#include "platform/physics/Physics.h"

namespace wc::bullet {

PhysicsSettings::PhysicsSettings() : gravity(Physics::kDefaultGravity) {
    matrix.fill(~0u);
    names[0] = "Default";
    names[Physics::kIgnoreRaycastLayer] = "IgnoreRaycast";
}

} // namespace wc::bullet
