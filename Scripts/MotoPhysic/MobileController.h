#pragma once
// The touch-control hub of a gameplay scene. Every physics step it turns the on-screen buttons and the
// joystick into the inputs of the bike or the car the rider controls, in arrow mode (`IsOnArrows`) or
// joystick mode; it shows and hides the button groups, slides the stunt panel, forwards the engine
// button and fades the whole overlay out for the drone view (and back in).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rgba.h"
#include "platform/ui/Graphic.h"

namespace wc {

class MotoController;
class VehicleController;
class MobileButtonHandler;
class Joystick;
class Text;

class MobileController : public Behaviour {
    WC_COMPONENT(MobileController)
public:
    // The colour a widget had when the overlay was captured, so the fade can be undone exactly.
    struct ColorSnapshot {
        Ref<Graphic> component;
        Rgba originalColor;
        ColorSnapshot(Graphic* component, Rgba originalColor);
    };

    Ref<MotoController> motoController;
    Ref<VehicleController> carController;
    Ref<MobileButtonHandler> forward;
    Ref<MobileButtonHandler> backward;
    Ref<MobileButtonHandler> left;
    Ref<MobileButtonHandler> right;
    Ref<MobileButtonHandler> wheelie;
    Ref<MobileButtonHandler> Cluth;
    Ref<MobileButtonHandler> handbrake;
    Ref<Joystick> analog;
    Ref<GameObject> enterMotoButton;
    Ref<GameObject> exitMotoButton;
    Ref<GameObject> buttonsManobras;
    Ref<GameObject> buttonToglleManobra;
    Ref<GameObject> ragdolled;
    Ref<GameObject> enterCarButton;
    Ref<GameObject> exitCarButton;
    Ref<GameObject> buttonsBike;
    Ref<GameObject> buttonsVeh;
    Ref<GameObject> buttonsCar;
    Ref<GameObject> buttonPutMotoInTrailer;
    Ref<GameObject> buttonUnPutMotoInTrailer;
    Ref<GameObject> buttonAttachTrailer;
    Ref<GameObject> buttonDittachTrailer;
    Ref<GameObject> Minimap;
    Ref<GameObject> droneController;
    Ref<GameObject> droneButtonsAd;
    Ref<GameObject> gameIcon;
    Ref<GameObject> buttonConfig;
    Ref<GameObject> droneButton;
    Ref<Text> speedoMeter;
    Ref<Text> angleWheelie;
    bool IsOnArrows = false;
    // Widgets on these objects keep their colour through the fade: the drone view's own controls.
    std::vector<Ref<GameObject>> droneButtons;

    static inline Ref<MobileController> instance;

    void ToggleButtonsActive(bool isbikeButtons, bool isCarButtons);
    void ToggleEngineButton();
    void ManobraToggle();
    void SaveColors();
    void ZeroAlpha();
    void RestoreColors();
    // The trailer buttons: each passes its press on to the scene's trailer, when there is one.
    void PutMotoInTrailer();
    void UnPutMotoInTrailer();
    void AttachTrailer();
    void DittatchTrailer();

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool stuntPanelOpen() const { return manobrasToggle; }
    const std::vector<ColorSnapshot>& snapshots() const { return colorSnapshots; }

private:
    void UpdateMotoInputs();
    void UpdateCarInputs();
    float MobileInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw);
    template <class T> void AddSnapshotsOfType();
    void SlideStuntPanel(float dt);
    bool IsDroneButton(const GameObject& object) const;

    bool manobrasToggle = false;
    std::vector<ColorSnapshot> colorSnapshots;
};

} // namespace wc
