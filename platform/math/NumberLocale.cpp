#include "platform/math/NumberLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace wc {

NumberLocale NumberLocale::FromSystem() {
    NumberLocale result;
    // A private locale object: setlocale would change printf and stream formatting for the whole process.
    const locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return result;
    const char* decimal = nl_langinfo_l(RADIXCHAR, loc);
    const char* group = nl_langinfo_l(THOUSEP, loc);
    const std::string d = decimal ? decimal : "";
    const std::string g = group ? group : "";
    // Either separator missing, or both the same, would make amounts unreadable: keep the fallback pair.
    if (!d.empty() && !g.empty() && d != g) {
        result.decimalSeparator = d;
        result.groupSeparator = g;
    }
    freelocale(loc);
    return result;
}

}  // namespace wc
