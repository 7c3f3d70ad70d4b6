#pragma once
// The arithmetic of the rider's pose: when the stick sprints, how hard he pulls on the bars for a
// wheelie, and how a dismount straightens him up.
#include "platform/math/Vec3.h"

namespace wc {

// Sprint is decided per axis and strictly past 0.7, so (0.6, 0.6) walks although its length is 0.85.
bool IsSprintDeflection(float horizontal, float vertical);

struct BikePullInputs {
    float stickVertical = 0;       // joystick, -1..1 (down pulls)
    bool puxando = false;          // the bike is being lifted by the wheelie button or pop
    float rawAcceleration = 0;     // the bike's raw throttle axis
    float wheelieAngle = 0;        // |wheelie inclination|, degrees
    float speed = 0;               // speed units
};
// The "GrauForce" target, 0..1: the pull that holds a wheelie, easing off as the front climbs to 90°.
float BikePullTarget(const BikePullInputs& in);

// The signed shortest turn from an angle (0..360) back to 0, in (-180, 180].
float TurnToZero(float degrees);
// Euler angles with pitch and roll brought t of the way to 0; yaw unchanged.
Vec3 StraightenedAngles(Vec3 eulerDegrees, float t);

} // namespace wc
