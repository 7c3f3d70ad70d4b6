/*
 * Lets the player change the parts and paint of the bike in motoAtual. Entering the menu looks up
 * that bike's MotoCustonsRef, and the part list, variant buttons and colour picker then work on
 * it. Two pieces of state steer the taps: atualPartModifying says which part group a variant tap
 * changes, and atualPaintApply says which paint slot a picked colour goes to. EnterMenu has to run
 * first; without a bike the other methods leave parts and paint alone.
 */
#include "Scripts/Customizations.h"

#include "Scripts/MonetizationManager.h"
#include "Scripts/MotoCustonsRef.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorHsv.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace wc {

WC_REGISTER_COMPONENT(Customizations)

namespace {
// A chosen index of -1 matches no button, so all of them get the idle border.
void Mark(const std::vector<Ref<GameObject>>& buttons, int chosen, Rgba on, Rgba off) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (GameObject* b = buttons[i].get())
            if (Image* image = b->GetComponent<Image>()) image->borderColor = static_cast<int>(i) == chosen ? on : off;
}

// The picker reports the colour back through onColorChanged, so atualPaintApply must already name
// the slot the colour belongs to.
void SetPicker(ColorPicker* picker, Rgba color) {
    if (!picker) return;
    picker->SetHsv(RgbToHsv(color));
    picker->Apply();
}
} // namespace

void Customizations::Reflect(Reflector& r) {
    r.Field("menuCustom", menuCustom);
    r.Field("partsParent", partsParent);
    r.Field("prefabButtonPart", prefabButtonPart);
    r.Field("buttonsParts", buttonsParts);
    r.Field("colorPicker", colorPicker);
    r.Field("motoAtual", motoAtual);
    r.Field("paintSlotButtons", paintSlotButtons);
    r.Field("chosenBorder", chosenBorder);
    r.Field("idleBorder", idleBorder);
    r.Op("EnterMenu", &Customizations::EnterMenu);
    r.Op("ButtonPartClick", &Customizations::ButtonPartClick);
    r.Op("SetIndexTexture", &Customizations::SetIndexTexture);
    r.Op("PayButton", &Customizations::PayButton);
    r.Op("SetupButtons", &Customizations::SetupButtons);
    r.Op("SwitchPartButton", &Customizations::SwitchPartButton);
    r.Op("OnColorChanged", &Customizations::OnColorChanged);
}

void Customizations::Start() {
    // The listener keeps a Ref and checks it at each call instead of capturing a bare this, since
    // the picker may outlive this component.
    if (ColorPicker* picker = colorPicker.get())
        picker->onColorChanged.AddListener([self = Ref<Customizations>(this)](Rgba c) {
            if (Customizations* me = self.get()) me->OnColorChanged(c);
        });
}

void Customizations::EnterMenu() {
    inMenu = true;
    // Looked up at every visit, because MainMenu points motoAtual at another bike as the player
    // browses.
    motoCustonsRef = motoAtual ? motoAtual->GetComponent<MotoCustonsRef>() : nullptr;
    // The picker reports the primary colour back at once; it must land in the primary slot, not in
    // whichever slot was edited on the last visit.
    atualPaintApply = 0;
    if (MotoCustonsRef* bike = motoCustonsRef.get()) SetPicker(colorPicker.get(), bike->atualpColor);
    SetupButtons();
    MarkChoices();
}

void Customizations::SetupButtons() {
    if (GameObject* chooser = partsParent.get()) chooser->SetActive(false);
    GameObject* panel = menuCustom.get();
    MotoCustonsRef* bike = motoCustonsRef.get();
    if (!panel || !bike || !prefabButtonPart) return;
    VerticalLayoutGroup* list = panel->GetComponentInChildren<VerticalLayoutGroup>(true);
    if (!list) return;
    Scene& scene = list->gameObject().scene();
    // Walks a copy of the child list, since destroying children may change the original during the
    // loop.
    for (Transform* child : std::vector<Transform*>(list->transform().children())) scene.Destroy(child->gameObject());
    for (std::size_t i = 0; i < bike->modifications.size(); ++i) {
        GameObject& button = scene.Instantiate(*prefabButtonPart, &list->transform());
        button.SetActive(true);
        if (Text* label = button.GetComponentInChildren<Text>(true)) label->text = bike->modifications[i].PartName;
        if (Button* push = button.GetComponentInChildren<Button>(true))
            push->onClick.AddListener([self = Ref<Customizations>(this), i] {
                if (Customizations* me = self.get()) me->SwitchPartButton(static_cast<int>(i));
            });
    }
}

void Customizations::SwitchPartButton(int id) {
    MotoCustonsRef* bike = motoCustonsRef.get();
    if (!bike || id < 0 || id >= static_cast<int>(bike->modifications.size())) return;
    atualPartModifying = id;
    const Parts& group = bike->modifications[static_cast<std::size_t>(id)];
    if (GameObject* chooser = partsParent.get()) {
        chooser->SetActive(true);
        if (Text* label = chooser->GetComponentInChildren<Text>(true)) label->text = group.PartName;
    }
    // The variant buttons are a fixed set: a group with 3 parts shows the first three and hides
    // the rest. Variants beyond the number of buttons get no button.
    for (std::size_t k = 0; k < buttonsParts.size(); ++k)
        if (GameObject* b = buttonsParts[k].get()) b->SetActive(k < group.parts.size());
    MarkChoices();
}

void Customizations::ButtonPartClick(int id) {
    MotoCustonsRef* bike = motoCustonsRef.get();
    // Only the upper bound needs a test: SwitchPartButton rejects negative ids and the index
    // starts at 0. It can still be too large when the bike shown now has fewer groups than the
    // last one.
    if (!bike || atualPartModifying >= static_cast<int>(bike->modifications.size())) return;
    Parts& group = bike->modifications[static_cast<std::size_t>(atualPartModifying)];
    const auto variant = [&](int index) -> GameObject* {
        if (index < 0 || index >= static_cast<int>(group.parts.size())) return nullptr;
        return group.parts[static_cast<std::size_t>(index)].get();
    };
    // The old variant goes off before the new one comes on, so tapping the current variant again
    // leaves it visible.
    if (GameObject* old = variant(group.atualIndex)) old->SetActive(false);
    if (GameObject* chosen = variant(id)) chosen->SetActive(true);
    group.atualIndex = id;
    MarkChoices();
}

void Customizations::SetIndexTexture(int id) {
    // The slot must change before the picker is moved: with slot 0 still current, the bike's
    // colour for slot 1 would be painted onto slot 0.
    atualPaintApply = id;
    MarkChoices();
    MotoCustonsRef* bike = motoCustonsRef.get();
    if (!bike) return;
    if (id == 0) SetPicker(colorPicker.get(), bike->atualpColor);
    else if (id == 1) SetPicker(colorPicker.get(), bike->atualsColor);
    else if (id == 2) SetPicker(colorPicker.get(), bike->atualtColor);
}

void Customizations::MarkChoices() {
    Mark(paintSlotButtons, atualPaintApply, chosenBorder, idleBorder);
    const MotoCustonsRef* bike = motoCustonsRef.get();
    const bool groupShown = bike && atualPartModifying < static_cast<int>(bike->modifications.size());
    Mark(buttonsParts, groupShown ? bike->modifications[static_cast<std::size_t>(atualPartModifying)].atualIndex : -1,
         chosenBorder, idleBorder);
}

void Customizations::OnColorChanged(Rgba c) {
    if (MotoCustonsRef* bike = motoCustonsRef.get()) bike->ApplyColor(c, atualPaintApply);
}

// Saving is not done here: MainMenu's ApplyModify asks the bike to save its changes.
void Customizations::PayButton() {
    if (MonetizationManager* ads = MonetizationManager::instance.get()) ads->ShowRewardedAd("ApplyModifications");
}

} // namespace wc
