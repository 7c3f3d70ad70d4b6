/*
 * Holds the phone's rules as functions of their arguments alone, with no state kept between calls.
 */
#include "Scripts/CellphoneRules.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/math/Rounding.h"

namespace wc {

std::string PhoneClockText(const LocalTime& time) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
    return text;
}

int TripPayUnit(float distanceMetres) { return roundToInt(distanceMetres); }

int JobTextIndexLimit(int listLength) { return std::max(1, listLength - 1); }

// Of the 100 rolls, 30 give "2X", 30 give "3X" and 40 give "8X".
const char* BetLabelForRoll(int roll) {
    if (roll <= 30) return "2X";
    if (roll <= 60) return "3X";
    return "8X";
}

int BetMultiplier(std::string_view label) {
    if (label == "2X") return 2;
    if (label == "3X") return 3;
    if (label == "8X") return 8;
    return 0;
}

long long BetPayBack(int stake, int multiplier) {
    // A stake of 100 at 3 pays back 300 + 100 = 400; widening first prevents overflow.
    return static_cast<long long>(stake) * multiplier + stake;
}

bool BetWinForcesAdvert(int stake, int multiplier) {
    // The sum counts, not the winnings: 3998 at 2 reaches the limit, 3997 does not.
    return static_cast<long long>(stake) + multiplier >= 4000;
}

int AddToBalance(int balance, long long amount) {
    // Summed in 64 bits so the clamp sees the true total before narrowing.
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace wc
