#pragma once
// A push button: darkens its graphic while held and, on a press and release on it, runs its click
// listeners and its bound calls ("onClick": ["ThirdPersonController.EnterBike"]).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiActionCache.h"
#include "platform/ui/UiEvent.h"

namespace wc {

class Graphic;

class Button final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    WC_COMPONENT(Button)
public:
    bool interactable = true;
    // The graphic that shows the pressed state; the button's own graphic when left empty.
    Ref<Graphic> targetGraphic;
    Rgba pressedTint{0.72f, 0.72f, 0.72f, 1};
    Rgba disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
    std::vector<std::string> onClickCalls;
    UiEvent<> onClick;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    // Runs the click as a player's tap would (listeners first, then the bound calls).
    void Click();
    bool isHeld() const { return held_ > 0; }

private:
    void ShowState();
    int held_ = 0;  // fingers holding it
    UiActionCache actions_;
};

} // namespace wc
