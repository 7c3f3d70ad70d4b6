#pragma once
// The separators of the device's number format, used for amounts of money and percentages.
#include <string>

namespace wc {

struct NumberLocale {
    // UTF-8 text, since some locales group with a (narrow) no-break space.
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";

    // The separators of the user's environment (LC_ALL, LC_NUMERIC, LANG), read without changing the
    // process's own locale. An unknown or uninstalled locale, or one without a group separator such as
    // "C", falls back to "," and ".": amounts are always shown grouped.
    static NumberLocale FromSystem();
    static NumberLocale PtBR() { return {".", ","}; }
    static NumberLocale EnUS() { return {",", "."}; }

    friend bool operator==(const NumberLocale&, const NumberLocale&) = default;
};

}  // namespace wc
