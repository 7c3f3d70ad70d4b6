#pragma once
// The wheelie read-out: the angle in a colour that runs from yellow to red as the front climbs, and the
// money earned so far in green.
#include <string>

namespace wc {

// "#RRGGBB" for a wheelie of |pitch| degrees: yellow up to 10°, red from 80°.
std::string WheelieColourTag(float absPitch);
// The shown angle is |pitch| + 10, rounded half to even; the reward shows its whole reais.
std::string WheelieReadoutText(float absPitch, float rewardGrau);

} // namespace wc
