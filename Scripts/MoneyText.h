#pragma once
// Amounts of money as the player reads them: digit grouping and two decimals in the device's number
// format ("8.000,00" on a Brazilian phone). The "R$" prefix is the caller's.
#include <string>

namespace wc {

std::string MoneyText(long long reais);

} // namespace wc
