#pragma once
// The engine and gearbox of one bike model: designer values, plus the two the gear logic writes.
#include "platform/math/Curve.h"

namespace wc {

class Reflector;

struct EngineSettings {
    // The speed range 0..topSpeed is cut into this many equal bands, one a gear.
    int numOfGears = 0;
    // Drive force in newtons at the position inside the gear's band (0..1); the brake and the reverse
    // push sample it at the negative brake axis, so its keys below 0 are the brake's feel.
    Curve accelerationCurve;
    // Top of the last gear's band, in speed units.
    float topSpeed = 0;
    // Body speed in m/s below which the brake also pushes the bike backwards.
    float reversingSpeed = 0;
    // The gear the engine sound hears: it follows the gearbox only late in a gear change.
    int currentGear = 0;
    float gearRatio = 0;

    void Reflect(Reflector& r);
};

} // namespace wc
