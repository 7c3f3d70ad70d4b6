#pragma once
// The colour text a bike's paint is saved as: red, green and blue as whole numbers 0..255 joined by
// "," ("255,255,255" is white). Writing rounds each channel times 255 to the nearest integer, a half to
// the even neighbour (0.5 is 128). Reading takes the first three pieces; each may carry white space
// around it and a sign. Pure functions, so every stored text can be tried on them alone.
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Rgba.h"

namespace wc {

std::string ColorText(Rgba color);
// The colour (alpha 1) of a stored text; none when it has fewer than three pieces or one of the first
// three is not a whole number that fits an int. Channels outside 0..255 are held at the ends.
std::optional<Rgba> ParseColorText(std::string_view text);

} // namespace wc
