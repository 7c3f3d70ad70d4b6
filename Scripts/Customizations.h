#pragma once
// The customisation screen of the garage: a button per part group of the shown bike, the variant
// buttons of the chosen group, three paint-slot buttons and a colour picker. Every change shows on the
// bike at once; a rewarded advert pays for saving them.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rgba.h"

namespace wc {

class ColorPicker;
class MotoCustonsRef;

class Customizations : public Behaviour {
    WC_COMPONENT(Customizations)
public:
    Ref<GameObject> menuCustom;
    Ref<GameObject> partsParent;
    Ref<GameObject> prefabButtonPart;
    std::vector<Ref<GameObject>> buttonsParts;
    Ref<ColorPicker> colorPicker;
    Ref<GameObject> motoAtual;
    // The three paint-slot buttons; the chosen slot's and the chosen variant's buttons wear
    // `chosenBorder`, the others `idleBorder`, so the player sees what a colour or a tap will change.
    std::vector<Ref<GameObject>> paintSlotButtons;
    Rgba chosenBorder{1, 0.7f, 0, 1};
    Rgba idleBorder{1, 1, 1, 0.25f};

    void Reflect(Reflector& r) override;
    void Start() override;

    void EnterMenu();
    void ButtonPartClick(int id);
    void SetIndexTexture(int id);
    void PayButton();
    void SetupButtons();
    void SwitchPartButton(int id);
    void OnColorChanged(Rgba c);

    int paintSlot() const { return atualPaintApply; }

private:
    void MarkChoices();
    bool inMenu = false;
    Ref<MotoCustonsRef> motoCustonsRef;
    int atualPartModifying = 0;
    int atualPaintApply = 0;
};

} // namespace wc
