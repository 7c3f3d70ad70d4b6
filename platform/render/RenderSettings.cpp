/*
 * Holds one shared set of values, built from the defaults on first use.
 */
#include "platform/render/RenderSettings.h"

namespace wc {

RenderSettingsValues& RenderSettings::values() {
    static RenderSettingsValues v;
    return v;
}

void RenderSettings::Reset() { values() = RenderSettingsValues{}; }

} // namespace wc
