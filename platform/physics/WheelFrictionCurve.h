#pragma once
#include "platform/core/Reflect.h"

namespace wc {

// Grip of a tyre as a fraction of its load, by how fast the contact patch slides (m/s). Up to extremumSlip
// the tyre holds extremumValue (it grips); from there it falls in a straight line to asymptoteValue at
// asymptoteSlip and stays there (it skids). stiffness scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 4.0f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    // Grip fraction at a sliding speed.
    float Evaluate(float slip) const;

    void Reflect(Reflector& r) {
        r.Field("extremumSlip", extremumSlip);
        r.Field("extremumValue", extremumValue);
        r.Field("asymptoteSlip", asymptoteSlip);
        r.Field("asymptoteValue", asymptoteValue);
        r.Field("stiffness", stiffness);
    }
};

} // namespace wc
