#pragma once

namespace wc {

// How a force or torque added to a body is read: a push over the step (force, in newtons or N·m), an instant
// change of momentum (impulse), or the same two without the body's mass or inertia (acceleration, velocity
// change). The bike's balancing torques are accelerations, so they turn every bike the same whatever its mass.
enum class ForceMode : int { Force, Impulse, Acceleration, VelocityChange };

} // namespace wc
