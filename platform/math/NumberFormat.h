#pragma once
// Number texts: money in the device's format, and locale-free read-outs.
#include <string>

#include "platform/math/NumberLocale.h"

namespace wc {

// Whole reais with digit grouping in threes and exactly two decimals: 8000 -> "8.000,00" (pt-BR),
// "8,000.00" (en-US); negatives carry a leading "-". The "R$" prefix is the caller's.
std::string FormatMoney(long long value, const NumberLocale& loc);

// Fixed decimals with "." whatever the locale, correctly rounded from the float's exact value
// (2.675f is 2.67499995... and gives "2.67"). A result that rounds to zero carries no minus sign.
// decimals below 0 count as 0.
std::string FormatFixed(float value, int decimals);

// Up to seven significant digits, trailing zeros dropped, the locale's decimal separator and no grouping
// (the loading percentage: 55.55556, 100).
std::string FormatGeneral(float value, const NumberLocale& loc);

// The shortest text that reads back as the same float, "." decimal ("12", "0.1", "-3.25").
std::string FormatShortest(float value);

}  // namespace wc
