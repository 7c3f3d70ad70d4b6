#include "Scripts/MotoCustonsRefColorText.h"

#include <charconv>
#include <vector>

#include "platform/math/Rounding.h"

namespace wc {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<int> ParseWhole(std::string_view piece) {
    while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
    // One sign at most: from_chars takes a minus but no plus, so a plus is dropped first, and what
    // follows it must be a digit ("+-5" is not a number).
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

} // namespace

std::string ColorText(Rgba color) {
    return std::to_string(roundToInt(color.r * 255)) + "," + std::to_string(roundToInt(color.g * 255)) + "," +
           std::to_string(roundToInt(color.b * 255));
}

std::optional<Rgba> ParseColorText(std::string_view text) {
    std::vector<std::string_view> pieces;
    // Pieces past the third are never looked at.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos || pieces.size() == 3) break;
        start = comma + 1;
    }
    if (pieces.size() < 3) return std::nullopt;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> v = ParseWhole(pieces[static_cast<std::size_t>(i)]);
        if (!v) return std::nullopt;
        channels[i] = *v;
    }
    return Rgba::FromBytes(channels[0], channels[1], channels[2]);
}

} // namespace wc
