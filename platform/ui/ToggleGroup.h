#pragma once
// Toggles that exclude each other: switching one on switches the others of the group off.
#include <vector>

#include "platform/core/Behaviour.h"

namespace wc {

class Toggle;

class ToggleGroup final : public Behaviour {
    WC_COMPONENT(ToggleGroup)
public:
    // When false, tapping the toggle that is on leaves it on, so one of the group is always chosen.
    bool allowSwitchOff = false;

    void Reflect(Reflector& r) override;

    // The toggles of this group in the scene, in creation order (inactive ones included).
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    // Called by a toggle that was switched on.
    void NotifyToggleOn(Toggle& toggle, bool notify);
};

} // namespace wc
