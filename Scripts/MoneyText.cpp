/*
 * Formats an amount in the system's number format, fetched once and then reused.
 */
#include "Scripts/MoneyText.h"

#include "platform/math/NumberFormat.h"

namespace wc {

std::string MoneyText(long long reais) {
    static const NumberLocale device = NumberLocale::FromSystem();
    return FormatMoney(reais, device);
}

} // namespace wc
