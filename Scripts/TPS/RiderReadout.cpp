/*
 * Builds the speed and gear text for bikes and cars, with one shared helper fixing the layout.
 */
#include "Scripts/TPS/RiderReadout.h"

#include <cmath>

#include "platform/math/NumberFormat.h"
#include "platform/math/Rounding.h"

namespace wc {
namespace {
std::string Readout(const std::string& speedText, const std::string& gearText) {
    return speedText + " (" + gearText + ")";
}
} // namespace

std::string BikeSpeedReadout(float speed, bool isReversing, int currGear) {
    std::string gear = "N";
    // Reverse is tested before standstill, so it shows even at speed 0. The bike's gears count
    // from 0, so currGear 2 reads "3".
    if (isReversing) gear = "R";
    else if (roundToInt(speed) != 0) gear = std::to_string(currGear + 1);
    return Readout(FormatShortest(speed), gear);
}

std::string CarSpeedReadout(float speedKmh, bool isReversing, int currentGear) {
    std::string gear = "N";
    if (isReversing) gear = "R";
    else if (roundToInt(speedKmh) != 0) gear = std::to_string(currentGear);
    // The sign is dropped: -12.4 reads "12".
    return Readout(std::to_string(roundToInt(std::fabs(speedKmh))), gear);
}

} // namespace wc
