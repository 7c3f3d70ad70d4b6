#pragma once
// The automatic gearbox: the speed range from 0 to the top speed is cut into equal bands, one a gear.
#include <algorithm>
#include <cmath>

namespace wc {

struct GearBand {
    int gear = 0;          // the gear the speed falls in, 0 .. gears - 1
    float ratio = 0;       // 0..1 inside the band used for the drive force
    bool changed = false;  // the gear differs from the previous step's
};

// In the step in which the gear changes, the ratio is still measured in the previous gear's band, so
// an up-shift reads 1 and a down-shift 0 for that one step.
inline GearBand ComputeGearBand(float speed, float topSpeed, int numOfGears, int prevGear) {
    GearBand band;
    const float width = topSpeed / static_cast<float>(numOfGears);
    band.gear = std::clamp(static_cast<int>(std::floor(speed / width)), 0, numOfGears - 1);
    band.changed = band.gear != prevGear;
    const int used = band.changed ? prevGear : band.gear;
    const float lo = width * static_cast<float>(used);
    const float hi = width * static_cast<float>(used + 1);
    band.ratio = lo == hi ? 0.0f : std::clamp((speed - lo) / (hi - lo), 0.0f, 1.0f);
    return band;
}

} // namespace wc
