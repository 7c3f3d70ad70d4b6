#pragma once
// The betting app's stake field: what the player typed, read as whole reais.
#include <optional>
#include <string_view>

namespace wc {

// The stake typed into the field: a whole number of reais from 1 to 2,147,483,647, written with the
// digits 0-9 only (leading zeros and spaces around it are fine). Anything else — empty, letters, a sign,
// a decimal point, zero, a number past the 32-bit range — gives no stake, so no bet is placed.
std::optional<int> ParseStake(std::string_view text);

} // namespace wc
