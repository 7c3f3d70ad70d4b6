/*
 * Finds the toggles that point at this group and switches off the others when one goes on.
 * Membership lives in each toggle's `group` reference, so every query searches the scene afresh
 * and no list can go stale.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Toggle.h"

namespace wc {

void ToggleGroup::Reflect(Reflector& r) { r.Field("allowSwitchOff", allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> found;
    for (Toggle* t : gameObject().scene().FindObjectsOfType<Toggle>(true))
        if (t->group == this) found.push_back(t);
    return found;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles()) t->SetIsOn(false);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : toggles()) {
        // Switching a toggle off does not call back into the group, so this cannot recurse.
        if (t == &toggle || !t->isOn) continue;
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

WC_REGISTER_COMPONENT(ToggleGroup)

} // namespace wc
