/*
 * Routes on-screen buttons, the stick and the platform axes into whichever bike or car is set,
 * once per physics step. FixedUpdate picks the target, and the two update methods write straight
 * into that controller's input members while showing the widgets that fit the control mode.
 * IsOnArrows chooses between arrow buttons and stick in both. The remaining methods are button
 * actions that pass to the engine, trailer or stunt panel, and a colour snapshot that lets the
 * overlay be made invisible and brought back. That snapshot must be taken before the overlay is
 * faded.
 */
#include "Scripts/MotoPhysic/MobileController.h"

#include <algorithm>
#include <stdexcept>

#include "Scripts/MotoPhysic/AxisSmoothing.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/Trailer.h"
#include "Scripts/VehicleController.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Easing.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(MobileController)

namespace {

// Rates at which the routed axes close their gap each physics step. Arrow-mode lean is much slower than
// steer so the rider visibly tips into a turn after the bars have turned.
constexpr float kArrowSteerRate = 4;
constexpr float kArrowLeanRate = 1.7f;
constexpr float kStickLeanRate = 5.5f;
// At a step of 0.02 s this closes 30% of the gap and the stick lean rate 11%, so the bars lead the
// lean in stick mode too.
constexpr float kStickSteerRate = 15;
constexpr float kCarStickSteerRate = 10;
// Pulling the stick this far down holds the wheelie; anything shallower is still just steering.
constexpr float kStickWheelieThreshold = -0.3f;
// Local heights of the stunt panel, open and tucked away above the screen edge.
constexpr float kStuntPanelOpenY = 345;
constexpr float kStuntPanelClosedY = 509;
constexpr float kStuntPanelRate = 4;
constexpr float kStuntToggleOpenRoll = 180;

// Keyboard and gamepad axes exist on a desktop; on a phone they may not, and then they count as nothing.
float PlatformAxis(const char* name) {
    // Only the invalid_argument of an unknown axis is swallowed; another exception type still gets
    // out.
    try {
        return Input::GetAxis(name);
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

// There is no null test here, so a button read through this must be assigned.
float Bp(const Ref<MobileButtonHandler>& button) { return static_cast<float>(button->buttonPressed); }

// Shows or hides only when the state differs, so activation callbacks never fire for nothing.
void SetShown(GameObject* object, bool shown) {
    // A null object is skipped, which lets a widget be left unassigned as far as showing and
    // hiding goes.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
template <class T>
void SetShown(const Ref<T>& ref, bool shown) {
    // Switches the whole object that carries the component, so its children go with it.
    if (T* target = ref.get()) SetShown(&target->gameObject(), shown);
}
// Needed beside the template: a GameObject reference is already the object to switch, and this
// non-template overload wins for it.
void SetShown(const Ref<GameObject>& ref, bool shown) { SetShown(ref.get(), shown); }

} // namespace

// Pairs a widget with the colour to put back. The widget may be gone by the time the pair is used,
// so users of the list test the reference first.
MobileController::ColorSnapshot::ColorSnapshot(Graphic* component, Rgba originalColor)
    : component(component), originalColor(originalColor) {}

void MobileController::Reflect(Reflector& r) {
    r.Field("motoController", motoController);
    r.Field("carController", carController);
    r.Field("forward", forward);
    r.Field("backward", backward);
    r.Field("left", left);
    r.Field("right", right);
    r.Field("wheelie", wheelie);
    r.Field("Cluth", Cluth);
    r.Field("handbrake", handbrake);
    r.Field("analog", analog);
    r.Field("enterMotoButton", enterMotoButton);
    r.Field("exitMotoButton", exitMotoButton);
    r.Field("buttonsManobras", buttonsManobras);
    r.Field("buttonToglleManobra", buttonToglleManobra);
    r.Field("ragdolled", ragdolled);
    r.Field("enterCarButton", enterCarButton);
    r.Field("exitCarButton", exitCarButton);
    r.Field("buttonsBike", buttonsBike);
    r.Field("buttonsVeh", buttonsVeh);
    r.Field("buttonsCar", buttonsCar);
    r.Field("buttonPutMotoInTrailer", buttonPutMotoInTrailer);
    r.Field("buttonUnPutMotoInTrailer", buttonUnPutMotoInTrailer);
    r.Field("buttonAttachTrailer", buttonAttachTrailer);
    r.Field("buttonDittachTrailer", buttonDittachTrailer);
    r.Field("Minimap", Minimap);
    r.Field("droneController", droneController);
    r.Field("droneButtonsAd", droneButtonsAd);
    r.Field("gameIcon", gameIcon);
    r.Field("buttonConfig", buttonConfig);
    r.Field("droneButton", droneButton);
    r.Field("speedoMeter", speedoMeter);
    r.Field("angleWheelie", angleWheelie);
    // A value loaded here lasts only until Start replaces it with the stored mode.
    r.Field("IsOnArrows", IsOnArrows);
    r.Field("droneButtons", droneButtons);
    r.Op("ToggleButtonsActive", &MobileController::ToggleButtonsActive);
    r.Op("ToggleEngineButton", &MobileController::ToggleEngineButton);
    r.Op("ManobraToggle", &MobileController::ManobraToggle);
    r.Op("SaveColors", &MobileController::SaveColors);
    r.Op("ZeroAlpha", &MobileController::ZeroAlpha);
    r.Op("RestoreColors", &MobileController::RestoreColors);
    r.Op("PutMotoInTrailer", &MobileController::PutMotoInTrailer);
    r.Op("UnPutMotoInTrailer", &MobileController::UnPutMotoInTrailer);
    r.Op("AttachTrailer", &MobileController::AttachTrailer);
    r.Op("DittatchTrailer", &MobileController::DittatchTrailer);
}

void MobileController::Awake() {
    instance = this;
    // Done this early so the normal colours are on record before ZeroAlpha can run.
    SaveColors();
}

// Any stored value but 0 means arrows, and a player with nothing stored gets the stick. This class
// does not read the store again, so a later change must also set IsOnArrows.
void MobileController::Start() { IsOnArrows = Store::Current().GetInt("ControllMode", 0) != 0; }

void MobileController::FixedUpdate() {
    if (!motoController && !carController) {
        // On foot the rider walks on the stick whatever the control mode.
        SetShown(left, false);
        SetShown(right, false);
        SetShown(analog, true);
    }
    // Nobody sits on the bike while the rider is absent or still climbing on: its inputs are left alone.
    const ThirdPersonController* rider = ThirdPersonController::instance.get();
    if (motoController && rider && rider->inMoto) UpdateMotoInputs();
    // Independent of the bike test above: with both controllers set, both are driven, and the
    // car's choice of visible widgets is applied last.
    if (carController) UpdateCarInputs();
}

void MobileController::UpdateMotoInputs() {
    MotoController& moto = *motoController;
    const float dt = Time::deltaTime();
    const float h = PlatformAxis("Horizontal");
    const float v = PlatformAxis("Vertical");

    SlideStuntPanel(dt);
    // Holding the clutch disengages the throttle button: that is how the clutch-pop wheelie is primed.
    const float throttle = Bp(Cluth) > 0 ? 0.0f : Bp(forward);

    if (IsOnArrows) {
        SetShown(left, true);
        SetShown(right, true);
        SetShown(wheelie, true);
        SetShown(analog, false);
        // With directions of -1 and 1, holding both arrows cancels to 0. The sum is not clamped
        // here: the right arrow plus a full right key gives 2.
        const float steer = h + (Bp(left) + Bp(right));
        // The wheelie button also counts as throttle and ignores the clutch, so wheelie and clutch
        // held together still give a pedal of 1.
        const float pedal = Bp(wheelie) + throttle + Bp(backward);
        moto.customSteerAxis = lerp(moto.customSteerAxis, steer, clamp01(kArrowSteerRate * dt));
        MobileInput(v + pedal, moto.customAccelerationAxis, 1, 1, false);
        moto.customLeanAxis = lerp(moto.customLeanAxis, steer, clamp01(kArrowLeanRate * dt));
        // Same doubling as in IntegrateButtonAxis but without smoothing, so a pedal of 1 reads 2
        // at once while customAccelerationAxis is still climbing.
        moto.rawCustomAccelerationAxis = 2 * pedal;
        moto.wheelieInput = wheelie->buttonPressed != 0;
    } else {
        SetShown(left, false);
        SetShown(right, false);
        SetShown(wheelie, false);
        SetShown(analog, true);
        const float jh = analog->Horizontal();
        const float jv = analog->Vertical();
        // The wheelie button is hidden in this mode and so left out of the sum; pulling the stick
        // down asks for the wheelie instead.
        MobileInput(v + (Bp(backward) + throttle), moto.customAccelerationAxis, 1, 1, false);
        moto.rawCustomAccelerationAxis = 2 * (v + Bp(backward) + throttle);
        moto.customLeanAxis = lerp(moto.customLeanAxis, jh + h, clamp01(kStickLeanRate * dt));
        moto.customSteerAxis = lerp(moto.customSteerAxis, jh + h, clamp01(kStickSteerRate * dt));
        moto.wheelieInput = jv <= kStickWheelieThreshold;
    }
}

void MobileController::UpdateCarInputs() {
    VehicleController& car = *carController;
    const float dt = Time::deltaTime();
    if (IsOnArrows) {
        SetShown(left, true);
        SetShown(right, true);
        SetShown(wheelie, false);
        SetShown(analog, false);
        // Reads isPressed rather than buttonPressed, so the handbrake works whatever direction its
        // button has.
        car.handbrakeInput = handbrake->isPressed ? 1.0f : 0.0f;
        // Arrows are all or nothing, so the integrator ramps the steering within -1..1 and lets it
        // return to 0 on release.
        MobileInput(Bp(left) + Bp(right), car.steeringInput, 1, 1, false);
        // Written without smoothing: throttle alone gives 2, brake alone -2, and both together 0,
        // for directions of 1 and -1.
        car.accelerationInput = 2 * (Bp(forward) + Bp(backward));
    } else {
        SetShown(left, false);
        SetShown(right, false);
        SetShown(analog, true);
        SetShown(wheelie, false);
        car.accelerationInput = 2 * (Bp(forward) + Bp(backward));
        car.steeringInput = lerp(car.steeringInput, analog->Horizontal(), clamp01(kCarStickSteerRate * dt));
        car.handbrakeInput = handbrake->isPressed ? 1.0f : 0.0f;
    }
}

float MobileController::MobileInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw) {
    // Real frame time on purpose: the axis moves by a whole frame's worth in every physics step.
    axis = IntegrateButtonAxis(axis, instruction, sensitivity, gravity, isRaw, Time::unscaledDeltaTime());
    return axis;
}

// Called only from the bike update, so the panel moves only while someone rides.
void MobileController::SlideStuntPanel(float dt) {
    GameObject* panel = buttonsManobras.get();
    if (!panel) return;
    Transform& t = panel->transform();
    const Vec3 from = t.localPosition();
    const Vec3 to{from.x, manobrasToggle ? kStuntPanelOpenY : kStuntPanelClosedY, 0};
    // Each step covers a share of what is left: closed at 509 with a 0.02 s step, 8% of the 164
    // units to 345 brings it to about 496.
    t.SetLocalPosition(Vec3::Lerp(from, to, clamp01(kStuntPanelRate * dt)));
}

void MobileController::ToggleButtonsActive(bool isbikeButtons, bool isCarButtons) {
    SetShown(buttonsBike, isbikeButtons);
    SetShown(buttonsCar, isCarButtons);
    // This group is shared by bike and car, so it goes away only when both flags are false, as on
    // foot.
    SetShown(buttonsVeh, isbikeButtons || isCarButtons);
}

// On foot neither controller is set and the press does nothing.
void MobileController::ToggleEngineButton() {
    if (MotoController* moto = motoController.get()) moto->ToggleEngine();
    if (VehicleController* car = carController.get()) car->ToggleEngine();
}

// Flips the flag and turns the button at once; the panel itself follows in SlideStuntPanel over
// the next physics steps.
void MobileController::ManobraToggle() {
    manobrasToggle = !manobrasToggle;
    if (GameObject* button = buttonToglleManobra.get())
        button->transform().SetLocalRotation(Quat::Euler(0, 0, manobrasToggle ? kStuntToggleOpenRoll : 0));
}

// Like the three trailer actions below, does nothing while there is no Trailer instance.
void MobileController::PutMotoInTrailer() {
    if (Trailer* trailer = Trailer::instance.get()) trailer->PutMotoOnTrailer();
}

void MobileController::UnPutMotoInTrailer() {
    if (Trailer* trailer = Trailer::instance.get()) trailer->UnPutMotoOnTrailer();
}

void MobileController::AttachTrailer() {
    if (Trailer* trailer = Trailer::instance.get()) trailer->AttachOnVeh();
}

void MobileController::DittatchTrailer() {
    if (Trailer* trailer = Trailer::instance.get()) trailer->DittachOnVeh();
}

// Compares by identity, so an unassigned entry in droneButtons matches nothing.
bool MobileController::IsDroneButton(const GameObject& object) const {
    return std::any_of(droneButtons.begin(), droneButtons.end(),
                       [&](const Ref<GameObject>& g) { return g.get() == &object; });
}

template <class T>
void MobileController::AddSnapshotsOfType() {
    for (T* widget : gameObject().GetComponentsInChildren<T>(true)) {
        // Drone buttons stay out of the list, so they keep their colour while the rest of the
        // overlay is faded.
        if (IsDroneButton(widget->gameObject())) continue;
        colorSnapshots.emplace_back(widget, widget->color);
    }
}

void MobileController::SaveColors() {
    // Starting empty keeps a repeated call from listing widgets twice. Calling this while the
    // overlay is faded would record alpha 0, and RestoreColors would then bring back nothing
    // visible.
    colorSnapshots.clear();
    // Text widgets draw plain and rich text alike, so one pass covers both kinds.
    AddSnapshotsOfType<Text>();
    AddSnapshotsOfType<RawImage>();
    AddSnapshotsOfType<Image>();
    // The stick draws itself rather than through images; without this it would hang over the drone view.
    AddSnapshotsOfType<Joystick>();
}

// Changes alpha alone and leaves the active state be, so the showing and hiding in FixedUpdate can
// carry on without making faded widgets visible.
void MobileController::ZeroAlpha() {
    for (const ColorSnapshot& s : colorSnapshots) {
        Graphic* g = s.component.get();
        if (!g) continue;
        g->color = Rgba{g->color.r, g->color.g, g->color.b, 0};
    }
}

// Puts back the whole saved colour, not just alpha, so a colour changed since the last SaveColors
// is lost. The list is kept, and fading and restoring can be repeated.
void MobileController::RestoreColors() {
    for (const ColorSnapshot& s : colorSnapshots)
        if (Graphic* g = s.component.get()) g->color = s.originalColor;
}

} // namespace wc
