#pragma once
// An on/off switch; in a group it acts as one of a set of choices. Switching it through SetIsOn keeps
// the group exclusive and tells the listeners; writing `isOn` directly does neither (data loading).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiActionCache.h"
#include "platform/ui/UiEvent.h"

namespace wc {

class Graphic;
class ToggleGroup;

class Toggle final : public Behaviour, public IPointerClickHandler {
    WC_COMPONENT(Toggle)
public:
    bool isOn = false;
    bool interactable = true;
    Ref<ToggleGroup> group;
    // Shown while on (a check mark, a highlighted frame).
    Ref<Graphic> graphic;
    std::vector<std::string> onValueChangedCalls;
    UiEvent<bool> onValueChanged;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnPointerClick(const PointerEventData& e) override;

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

private:
    void Set(bool value, bool notify);
    void ShowState();
    UiActionCache actions_;
};

} // namespace wc
