/*
 * Keeps one list, shared by all scenes, of the blips now enabled. Enabling appends a blip;
 * disabling, destroying and the destructor each remove it, so no pointer outlives its blip.
 */
#include "platform/ai/MinimapBlip.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(MinimapBlip)

namespace {
std::vector<MinimapBlip*>& Shown() {
    static std::vector<MinimapBlip*> list;
    return list;
}
} // namespace

const std::vector<MinimapBlip*>& MinimapBlip::shown() { return Shown(); }

void MinimapBlip::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("radius", radius);
}

void MinimapBlip::OnEnable() {
    // The search keeps a blip enabled twice from being listed twice.
    if (std::find(Shown().begin(), Shown().end(), this) == Shown().end()) Shown().push_back(this);
}
void MinimapBlip::OnDisable() { Leave(); }
void MinimapBlip::OnDestroy() { Leave(); }
// Erasing a blip that has already left changes nothing.
void MinimapBlip::Leave() { std::erase(Shown(), this); }

} // namespace wc
