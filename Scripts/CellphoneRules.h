#pragma once
// The phone's arithmetic, kept apart from the scene so each rule is tested alone: the clock text, the
// pay of a delivery, which job texts can be drawn, and the bet's draw and pay-out.
#include <string>
#include <string_view>

#include "platform/core/DeviceClock.h"

namespace wc {

// "HH:MM" in 24-hour time, as the phone's status bar shows it.
std::string PhoneClockText(const LocalTime& time);

// The pay unit of a trip: its length in metres rounded, an exact half going to the even neighbour.
int TripPayUnit(float distanceMetres);

// The job texts are drawn from the first L − 1 entries of a list of L (the last is never drawn); a list
// of one always gives its entry. This is the exclusive upper bound of the index drawn.
int JobTextIndexLimit(int listLength);

// The drawn multiplier label for a roll of 1..100: up to 30 "2X", 31..60 "3X", from 61 "8X".
const char* BetLabelForRoll(int roll);
// 2, 3 or 8 for "2X", "3X", "8X"; 0 for anything else (it can never be drawn).
int BetMultiplier(std::string_view label);

// What a won bet pays back: the stake taken when it was placed plus the stake times the multiplier.
long long BetPayBack(int stake, int multiplier);
// A win always brings the "load" advert when the stake plus the multiplier reaches 4000.
bool BetWinForcesAdvert(int stake, int multiplier);

// Adds to the balance without wrapping past the 32-bit range.
int AddToBalance(int balance, long long amount);

} // namespace wc
