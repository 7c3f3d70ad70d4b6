#pragma once
// The speed read-out under the speedometer: "37 (3)" on a bike in third, "0 (N)" at rest, "(R)" in
// reverse. Speed and gear texts are made here so both vehicles read the same way.
#include <string>

namespace wc {

// The bike keeps its speed a whole number of speed units, so it shows without decimals.
std::string BikeSpeedReadout(float speed, bool isReversing, int currGear);
// The car's km/h, rounded half to even; its gear is the engine sound's simulated gear.
std::string CarSpeedReadout(float speedKmh, bool isReversing, int currentGear);

} // namespace wc
