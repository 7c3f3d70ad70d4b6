/*
 * Trims the typed text, then builds the number digit by digit.
 */
#include "Scripts/CellphoneStake.h"

#include <limits>

namespace wc {

std::optional<int> ParseStake(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after every digit rather than at the end, so even a very long run of digits stops
        // before the long long could overflow.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (value <= 0) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace wc
