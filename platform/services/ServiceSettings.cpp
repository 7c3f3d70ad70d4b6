/*
 * Holds one mutable settings object, created on first use.
 */
#include "platform/services/ServiceSettings.h"

namespace wc {

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    return settings;
}

} // namespace wc
