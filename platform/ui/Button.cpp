/*
 * Counts the pointers holding the button and turns that count, together with `interactable`, into
 * the tint of its graphic.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace wc {

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
    r.Field("pressedTint", pressedTint);
    r.Field("disabledTint", disabledTint);
    r.Field("onClick", onClickCalls);
    r.Op("Click", &Button::Click);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Sets the tint each frame, so a change to `interactable` from other code shows without a call.
void Button::Update() { ShowState(); }

// Zeroing the count also covers a release that comes later: OnPointerUp finds 0 and leaves it
// there instead of reaching -1.
void Button::OnDisable() {
    held_ = 0;
    ShowState();
}

void Button::OnPointerDown(const PointerEventData&) {
    ++held_;
    ShowState();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (held_ > 0) --held_;
    ShowState();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) Click();
}

void Button::Click() {
    onClick.Invoke();
    const std::string where = gameObject().path() + " onClick";
    InvokeUiActions(actions_.Get(onClickCalls, where), gameObject().scene(), where);
}

// The disabled tint wins over the pressed one, held or not.
void Button::ShowState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!interactable) g->tint = disabledTint;
    else if (held_ > 0 && isActiveAndEnabled()) g->tint = pressedTint;
    else g->tint = Rgba{};
}

WC_REGISTER_COMPONENT(Button)

} // namespace wc
