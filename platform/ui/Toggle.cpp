/*
 * Flips an on/off state on a click and keeps a graphic's visibility in step with it. Clicks and
 * both public setters end in Set, which does nothing when the state is unchanged, and otherwise
 * updates the group, the graphic and, if asked, the listeners, in that order.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace wc {

void Toggle::Reflect(Reflector& r) {
    r.Field("isOn", isOn);
    r.Field("interactable", interactable);
    r.Field("group", group);
    r.Field("graphic", graphic);
    r.Field("onValueChanged", onValueChangedCalls);
    r.Op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
    ShowState();
}

// Repeated on each update because `isOn` can be written directly, without passing through Set.
void Toggle::Update() { ShowState(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!interactable || !isActiveAndEnabled()) return;
    if (isOn && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    // Stored before the group is told. With notify, the siblings' switch-off listeners run before
    // this toggle's own.
    isOn = value;
    if (isOn && group) group->NotifyToggleOn(*this, notify);
    ShowState();
    if (!notify) return;
    onValueChanged.Invoke(isOn);
    const Json v = isOn;
    const std::string where = gameObject().path() + " onValueChanged";
    InvokeUiActions(actions_.Get(onValueChangedCalls, where), gameObject().scene(), where, &v);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

WC_REGISTER_COMPONENT(Toggle)

} // namespace wc
