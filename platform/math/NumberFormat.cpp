#include "platform/math/NumberFormat.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace wc {
namespace {

constexpr int kMoneyDecimals = 2;
constexpr int kGeneralDigits = 7;
// Enough for any float in fixed notation with the widest precision we accept.
constexpr int kMaxFixedDecimals = 60;

#if defined(__cpp_lib_to_chars)
std::string ToChars(float value, std::chars_format format, int precision) {
    char buffer[128] = {};
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string Shortest(float value) {
    char buffer[64] = {};
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}
#else
// The browser build's library formats no floats with to_chars; printf rounds the same way (exactly, in the
// C locale the game never leaves).
std::string ToChars(float value, std::chars_format format, int precision) {
    char buffer[128] = {};
    const int n = std::snprintf(buffer, sizeof buffer, format == std::chars_format::fixed ? "%.*f" : "%.*g", precision,
                                static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return "?";
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The fewest significant digits that read back as the same float, written plainly unless the exponent
// form is shorter, as to_chars writes them: 30 is "30", where "%.1g" alone gives "3e+01".
std::string Shortest(float value) {
    char buffer[64] = {};
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    const std::string shortest = buffer;
    if (shortest.find('e') == std::string::npos) return shortest;
    char plain[128] = {};
    for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
        std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(plain, nullptr) == value) return std::strlen(plain) <= shortest.size() ? plain : shortest;
    }
    return shortest;
}
#endif

bool OnlyZeroDigits(const std::string& text) {
    for (const char c : text)
        if (c >= '1' && c <= '9') return false;
    return true;
}

}  // namespace

std::string FormatMoney(long long value, const NumberLocale& loc) {
    // Through unsigned so that the most negative value negates without overflow.
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    if (negative) out += '-';
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += loc.groupSeparator;
        out += digits[i];
    }
    out += loc.decimalSeparator;
    out.append(kMoneyDecimals, '0');
    return out;
}

std::string FormatFixed(float value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxFixedDecimals) decimals = kMaxFixedDecimals;
    std::string text = ToChars(value, std::chars_format::fixed, decimals);
    if (!text.empty() && text[0] == '-' && OnlyZeroDigits(text)) text.erase(0, 1);
    return text;
}

std::string FormatGeneral(float value, const NumberLocale& loc) {
    std::string text = ToChars(value, std::chars_format::general, kGeneralDigits);
    const size_t dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, loc.decimalSeparator);
    return text;
}

std::string FormatShortest(float value) { return Shortest(value); }

}  // namespace wc
