/*
 * Reads a tyre's grip off its curve, the same for either sliding direction.
 */
#include "platform/physics/WheelFrictionCurve.h"

#include <cmath>

namespace wc {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value = asymptoteValue;
    if (s <= extremumSlip) {
        value = extremumValue;
    } else if (s < asymptoteSlip) {
        // With the default curve a slip of 2.5 gives t = 0.5 and a value of 0.875.
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    }
    return value * stiffness;
}

} // namespace wc
