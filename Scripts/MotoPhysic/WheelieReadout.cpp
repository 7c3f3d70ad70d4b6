/*
 * Builds the rich-text string for a wheelie from the unsigned pitch and the running reward,
 * keeping no state.
 */
#include "Scripts/MotoPhysic/WheelieReadout.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Easing.h"
#include "platform/math/Rounding.h"

namespace wc {

std::string WheelieColourTag(float absPitch) {
    constexpr float kYellowGreen = 0.92156863f;
    constexpr float kYellowBlue = 0.015686275f;
    // At 24 degrees the share is 14 / 70 = 0.2, leaving green 188 and blue 3: "#FFBC03".
    const float t = clamp01((absPitch - 10) / 70);
    const int g = roundToInt(kYellowGreen * (1 - t) * 255);
    const int b = roundToInt(kYellowBlue * (1 - t) * 255);
    // Exactly the hash, six digits and the terminator.
    char tag[8];
    std::snprintf(tag, sizeof tag, "#%02X%02X%02X", 255, g, b);
    return tag;
}

std::string WheelieReadoutText(float absPitch, float rewardGrau) {
    const int shownAngle = roundToInt(absPitch + 10);
    const long long reais = static_cast<long long>(std::floor(rewardGrau));
    return "<color=" + WheelieColourTag(absPitch) + ">" + std::to_string(shownAngle) + " º</color>" +
           "\n<color=#04b810>+" + std::to_string(reais) + " R$</color>";
}

} // namespace wc
