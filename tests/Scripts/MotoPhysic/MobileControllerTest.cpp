// The touch hub's routing, shown/hidden groups and overlay fade, on a live scene. The bike, the car and
// the rider sit on inactive objects: the hub only writes their input fields and reads `inMoto`, so no
// physics body is needed for these cases (the scenario tests ride a real bike through the same hub).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Runs the touch hub frame by frame and checks what reaches the vehicle and what happens to the
// overlay. Input goes in through the button handlers or a held joystick, a frame lets the hub
// route it to the motoController or carController that is set, and the expectations read the
// vehicle's fields. Hub() builds the overlay and runs its first frame, because Start loads the
// control mode and would overwrite one chosen earlier. Many expected numbers are a rate per second
// times the frame length, so this constant appears on both sides.
constexpr double kStep = 0.02;  // one physics step per frame

class HubTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        dir_ = std::filesystem::temp_directory_path() / ("wc-hub-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // The hub reads its control mode from the current store, so the store has to be open and
        // empty before a case builds an overlay.
        store_ = Store::Open(dir_ / "state.db");
        Store::SetCurrent(store_.get());

        GameObject& riderObject = scene().CreateGameObject("Rider");
        riderObject.SetActive(false);
        rider = riderObject.AddComponent<ThirdPersonController>();
        ThirdPersonController::instance = rider;
        // Bike inputs are routed only while the rider is seated, so most cases start that way; the
        // one about climbing on turns it off.
        rider->inMoto = true;

        GameObject& bikeObject = scene().CreateGameObject("Bike");
        bikeObject.SetActive(false);
        moto = bikeObject.AddComponent<MotoController>();
        GameObject& carObject = scene().CreateGameObject("Car");
        carObject.SetActive(false);
        car = carObject.AddComponent<VehicleController>();
    }
    void TearDown() override {
        ThirdPersonController::instance = nullptr;
        // The scene goes before the store is detached and closed, so no component outlives the
        // store it may use.
        SceneFixture::TearDown();
        Store::SetCurrent(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
    }

    MobileButtonHandler* Button(const char* name, int direction, Transform& parent) {
        GameObject& g = scene().CreateGameObject(name, &parent);
        g.AddComponent<Image>()->color = Rgba{0.2f, 0.4f, 0.6f, 0.8f};
        auto* b = g.AddComponent<MobileButtonHandler>();
        b->direction = direction;
        return b;
    }

    // Builds the overlay inactive and switches it on once every reference is in place, as a scene does.
    MobileController& Hub(bool arrows, int controlMode = -1) {
        // A mode of 0 or more is saved before the overlay exists, and Start then decides the mode
        // from it. In that case the arrows argument is not used.
        if (controlMode >= 0) store_->SetInt("ControllMode", controlMode);
        GameObject& root = scene().CreateGameObject("Overlay");
        // Components added to an active object could wake up before the buttons, the stick and the
        // panel are assigned, so the root stays off until the last reference is set.
        root.SetActive(false);
        Transform& t = root.transform();
        hub = root.AddComponent<MobileController>();
        hub->forward = Button("Forward", 1, t);
        hub->backward = Button("Backward", -1, t);
        hub->left = Button("Left", -1, t);
        hub->right = Button("Right", 1, t);
        hub->wheelie = Button("Wheelie", 1, t);
        hub->Cluth = Button("Clutch", 1, t);
        hub->handbrake = Button("Handbrake", 1, t);
        hub->analog = scene().CreateGameObject("Analog", &t).AddComponent<Joystick>();
        hub->buttonsManobras = &scene().CreateGameObject("Stunts", &t);
        hub->buttonToglleManobra = &scene().CreateGameObject("StuntToggle", &t);
        // This is the closed position of the stunt panel. Its x of 12 is there to show that
        // sliding changes y alone.
        hub->buttonsManobras->transform().SetLocalPosition({12, 509, 0});
        root.SetActive(true);
        Frames(1, kStep);  // Start reads the saved control mode
        // The flag can be set only after the first frame, since Start has just replaced it with
        // the saved or default mode.
        if (controlMode < 0) hub->IsOnArrows = arrows;
        return *hub;
    }

    // The handlers are called directly, so these cases depend neither on where a button lies nor
    // on touch input, and a press lasts until Release is called.
    void Press(const Ref<MobileButtonHandler>& b) { b->OnPointerDown({}); }
    void Release(const Ref<MobileButtonHandler>& b) { b->OnPointerUp({}); }
    bool Shown(const Ref<MobileButtonHandler>& b) { return b->gameObject().activeSelf(); }
    bool StickShown() { return hub->analog->gameObject().activeSelf(); }

    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
    ThirdPersonController* rider = nullptr;
    MotoController* moto = nullptr;
    VehicleController* car = nullptr;
    MobileController* hub = nullptr;
};

// The handler is built without a scene object, as a press needs nothing but its own fields.
// Pressing copies direction into buttonPressed, and releasing puts 0 there, so the hub can add up
// the buttons without asking which are down.
TEST(MobileButtonHandler, HoldsItsDirectionOnlyWhilePressed) {
    MobileButtonHandler b;
    b.direction = -1;
    b.OnPointerDown({});
    EXPECT_TRUE(b.isPressed);
    EXPECT_EQ(b.buttonPressed, -1);
    b.OnPointerUp({});
    EXPECT_FALSE(b.isPressed);
    EXPECT_EQ(b.buttonPressed, 0);
}

// A row names the buttons held and gives the raw throttle and wheelie flag that one frame should
// produce.
struct PedalCase {
    const char* name;
    bool throttle, wheelie, clutch, brake;
    float raw;
    bool wheelieInput;
};

class ArrowPedals : public HubTest, public ::testing::WithParamInterface<PedalCase> {};

// The raw value in each row fits 2 × (throttle + wheelie − clutch − brake). Throttle with wheelie
// gives 4, throttle with clutch gives 0, and all three without the brake give 2. The raw axis is
// not limited to 1, while the smoothed one is.
TEST_P(ArrowPedals, RawThrottleSumsTheButtonsAndTheClutchCancelsTheThrottle) {
    const PedalCase c = GetParam();
    MobileController& h = Hub(true);
    h.motoController = moto;
    if (c.throttle) Press(h.forward);
    if (c.wheelie) Press(h.wheelie);
    if (c.clutch) Press(h.Cluth);
    if (c.brake) Press(h.backward);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(moto->rawCustomAccelerationAxis, c.raw);
    EXPECT_EQ(moto->wheelieInput, c.wheelieInput);
    // The smoothed axis moves by twice the instruction per real second, and never past 1.
    EXPECT_NEAR(moto->customAccelerationAxis, std::clamp(c.raw * float(kStep), -1.0f, 1.0f), 1e-5);
    // At a raw 2 the smoothed axis gains 0.04 per frame and needs 25 frames to reach 1. These
    // hundred frames are more than enough for that and show that it stays at the limit.
    Frames(100, kStep);
    EXPECT_FLOAT_EQ(moto->customAccelerationAxis, c.raw > 0 ? 1.0f : (c.raw < 0 ? -1.0f : 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Hub, ArrowPedals, ::testing::Values(
    PedalCase{"throttle", true, false, false, false, 2, false},
    PedalCase{"throttleAndWheelieUnlimited", true, true, false, false, 4, true},
    PedalCase{"clutchCancelsThrottle", true, false, true, false, 0, false},
    PedalCase{"clutchPopPrimed", true, true, true, false, 2, true},
    PedalCase{"brake", false, false, false, true, -2, false},
    PedalCase{"nothing", false, false, false, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct StickCase {
    float y;
    bool wheelie;
};
// The limit itself counts: -0.3 asks for the wheelie and -0.29 does not. Pushing the stick up to
// 0.8 must not ask for it either.
class StickWheelie : public HubTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickWheelie, PullingDownToMinusPointThreeAsksForTheWheelie) {
    MobileController& h = Hub(false);
    h.motoController = moto;
    h.analog->Hold({0, GetParam().y});
    Frames(1, kStep);
    EXPECT_EQ(moto->wheelieInput, GetParam().wheelie) << "stick y " << GetParam().y;
    // The stick's vertical value plays no part in the throttle.
    EXPECT_FLOAT_EQ(moto->rawCustomAccelerationAxis, 0);
}

INSTANTIATE_TEST_SUITE_P(Hub, StickWheelie,
                         ::testing::Values(StickCase{-0.3f, true}, StickCase{-0.29f, false}, StickCase{-1, true},
                                           StickCase{0.8f, false}));

TEST_F(HubTest, LeanLagsSteerInBothModes) {
    for (bool arrows : {true, false}) {
        MobileController& h = Hub(arrows);
        h.motoController = moto;
        // The same bike serves both rounds, so its axes go back to 0; otherwise the stick round
        // would start from where the arrows ended.
        moto->customSteerAxis = moto->customLeanAxis = 0;
        if (arrows) Press(h.right);
        else h.analog->Hold({1, 0});
        Frames(1, kStep);
        // One step closes 4 (arrows) or 15 (stick) per second of the gap in steer, 1.7 or 5.5 in lean.
        EXPECT_NEAR(moto->customSteerAxis, arrows ? 0.08f : 0.3f, 1e-5);
        EXPECT_NEAR(moto->customLeanAxis, arrows ? 0.034f : 0.11f, 1e-5);
        // Lean has to stay strictly behind steer on the whole way to full lock, not just after one
        // step. The ASSERT stops at the first bad step instead of repeating the failure for the
        // rest of the loop.
        for (int i = 0; i < 60; ++i) {
            Frames(1, kStep);
            ASSERT_LT(moto->customLeanAxis, moto->customSteerAxis);
        }
        // The hub of this round is removed so that it does not go on writing to the bike next to
        // the one built for the next round.
        scene().Destroy(h.gameObject());
    }
}

// Walks one hub through its states without rebuilding it, so controls hidden in one state must
// come back in another. On foot the stick shows even in arrow mode. On the bike the arrows bring
// the wheelie button with them and the stick mode hides all three. A car in arrow mode shows left
// and right but no wheelie button.
TEST_F(HubTest, ShowsTheControlsOfTheModeAndOfTheVehicle) {
    MobileController& h = Hub(true);
    // On foot the rider walks on the stick, whatever the mode.
    Frames(1, kStep);
    EXPECT_FALSE(Shown(h.left));
    EXPECT_FALSE(Shown(h.right));
    EXPECT_TRUE(StickShown());

    h.motoController = moto;
    Frames(1, kStep);
    EXPECT_TRUE(Shown(h.left) && Shown(h.right) && Shown(h.wheelie));
    EXPECT_FALSE(StickShown());

    h.IsOnArrows = false;
    Frames(1, kStep);
    EXPECT_FALSE(Shown(h.left) || Shown(h.right) || Shown(h.wheelie));
    EXPECT_TRUE(StickShown());

    h.motoController = nullptr;
    h.carController = car;
    h.IsOnArrows = true;
    Frames(1, kStep);
    EXPECT_TRUE(Shown(h.left) && Shown(h.right));
    EXPECT_FALSE(Shown(h.wheelie) || StickShown());
}

// The throttle is held from the start and is not pressed again. Three frames must leave the bike
// untouched while the rider is not seated, and the first frame after seating passes the held
// button on as 2.
TEST_F(HubTest, BikeInputsWaitUntilTheRiderIsSeated) {
    MobileController& h = Hub(true);
    h.motoController = moto;
    rider->inMoto = false;  // still climbing on
    Press(h.forward);
    Frames(3, kStep);
    EXPECT_FLOAT_EQ(moto->rawCustomAccelerationAxis, 0);
    rider->inMoto = true;
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(moto->rawCustomAccelerationAxis, 2);
}

TEST_F(HubTest, CarInputsInBothModes) {
    MobileController& h = Hub(true);
    h.carController = car;
    Press(h.forward);
    Press(h.right);
    Press(h.handbrake);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(car->accelerationInput, 2);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1);
    EXPECT_NEAR(car->steeringInput, 2 * kStep, 1e-5);  // integrated like a held key

    Release(h.right);
    Release(h.handbrake);
    // The throttle has not been released, so 1 and -1 add up to 0 and the car neither drives nor
    // brakes.
    Press(h.backward);
    h.IsOnArrows = false;
    // Clearing the axis makes the check below a single step from 0: the stick closes 10 per second
    // of the gap to -0.5, which is -0.1 in 0.02 s.
    car->steeringInput = 0;
    h.analog->Hold({-0.5f, 0});
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(car->accelerationInput, 0);  // throttle and brake cancel
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0);
    EXPECT_NEAR(car->steeringInput, -0.5f * 10 * kStep, 1e-5);
}

// The fall rate is 1 per second, yet each of the two physics steps takes off the full 0.04 s of
// the frame. The axis therefore ends at 0.92, not at 0.96, and a change that used the step time
// instead would show up here.
TEST_F(HubTest, ReleasedThrottleFallsBackOnRealFrameTime) {
    MobileController& h = Hub(true);
    h.motoController = moto;
    moto->customAccelerationAxis = 1;
    // Two physics steps in a 0.04 s frame each take the whole frame time off.
    Frames(1, 2 * kStep);
    EXPECT_NEAR(moto->customAccelerationAxis, 1 - 2 * 2 * kStep, 1e-5);
}

struct ModeCase {
    int saved;
    bool arrows;
};
class SavedMode : public HubTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SavedMode, ControlModeComesFromTheSavedState) {
    // The arrows argument is only a placeholder, as the saved number decides: 0 means the stick,
    // and both 1 and 2 mean the arrows.
    EXPECT_EQ(Hub(false, GetParam().saved).IsOnArrows, GetParam().arrows);
}
INSTANTIATE_TEST_SUITE_P(Hub, SavedMode, ::testing::Values(ModeCase{0, false}, ModeCase{1, true}, ModeCase{2, true}));

TEST_F(HubTest, AbsentControlModeStartsOnTheStick) {
    // No "ControllMode" saved: the hub reads its own default, the joystick.
    GameObject& root = scene().CreateGameObject("Overlay");
    MobileController* h = root.AddComponent<MobileController>();
    // The flag is set against the expected default, so finding it false proves that Start wrote
    // it. No button or stick is assigned here, so the hub must also get through a frame without
    // them.
    h->IsOnArrows = true;
    Frames(1, kStep);
    EXPECT_FALSE(h->IsOnArrows);
    EXPECT_EQ(MobileController::instance.get(), h);
}

TEST_F(HubTest, ButtonGroupsFollowTheVehicle) {
    MobileController& h = Hub(true);
    h.buttonsBike = &scene().CreateGameObject("Bike", &h.transform());
    h.buttonsCar = &scene().CreateGameObject("Car", &h.transform());
    h.buttonsVeh = &scene().CreateGameObject("Vehicle", &h.transform());
    // The shared vehicle group shows when either of the two flags is set, including both at once,
    // and hides only when both are off.
    struct { bool bike, car; } cases[] = {{true, false}, {false, true}, {false, false}, {true, true}};
    for (auto c : cases) {
        h.ToggleButtonsActive(c.bike, c.car);
        EXPECT_EQ(h.buttonsBike->activeSelf(), c.bike);
        EXPECT_EQ(h.buttonsCar->activeSelf(), c.car);
        EXPECT_EQ(h.buttonsVeh->activeSelf(), c.bike || c.car);
    }
}

TEST_F(HubTest, StuntPanelSlidesOnlyWhileRidingAndTheToggleTurns) {
    MobileController& h = Hub(true);
    Transform& panel = h.buttonsManobras->transform();
    // The toggle flips the state and turns the button at once, without a frame. The panel is
    // different: it moves only in frames where a vehicle is being routed.
    h.ManobraToggle();
    EXPECT_TRUE(h.stuntPanelOpen());
    // Comparing the angle between rotations avoids a false failure, because a quaternion and its
    // negative stand for the same rotation.
    EXPECT_LT(Quat::Angle(h.buttonToglleManobra->transform().localRotation(), Quat::Euler(0, 0, 180)), 0.05);
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(panel.localPosition().y, 509);  // on foot nothing is routed, so nothing slides

    h.motoController = moto;
    Frames(1, kStep);
    // The panel closes 4 per second of the gap to its goal, so the first step covers 8 percent of
    // the 164 units and lands at 495.88.
    EXPECT_NEAR(panel.localPosition().y, 509 + (345 - 509) * 4 * kStep, 1e-3);
    EXPECT_FLOAT_EQ(panel.localPosition().x, 12);
    // Each step leaves 92 percent of the gap, so after 200 of them far less than the allowed 0.01
    // remains.
    Frames(200, kStep);
    EXPECT_NEAR(panel.localPosition().y, 345, 0.01);

    h.ManobraToggle();
    EXPECT_LT(Quat::Angle(h.buttonToglleManobra->transform().localRotation(), Quat::identity()), 0.05);
    Frames(200, kStep);
    EXPECT_NEAR(panel.localPosition().y, 509, 0.01);
}

TEST_F(HubTest, FadeLeavesTheDroneControlsAndRestoresExactly) {
    GameObject& root = scene().CreateGameObject("Overlay");
    root.SetActive(false);
    GameObject& label = scene().CreateGameObject("Speed", &root.transform());
    label.AddComponent<Text>()->color = Rgba{1, 1, 0, 1};
    GameObject& hidden = scene().CreateGameObject("Ragdolled", &root.transform());
    hidden.SetActive(false);  // inactive widgets are faded too, for when they show up
    hidden.AddComponent<Image>()->color = Rgba{1, 0, 0, 0.5f};
    GameObject& drone = scene().CreateGameObject("DroneStick", &root.transform());
    drone.AddComponent<Joystick>()->color = Rgba{1, 1, 1, 0.7f};
    GameObject& stick = scene().CreateGameObject("Stick", &root.transform());
    stick.AddComponent<Joystick>()->color = Rgba{1, 1, 1, 0.6f};
    GameObject& doomed = scene().CreateGameObject("Doomed", &root.transform());
    doomed.AddComponent<Image>();
    MobileController* h = root.AddComponent<MobileController>();
    // The drone list has to be filled before the root is switched on, because the capture happens
    // at that moment and leaves out what is listed. Of the five widgets built so far the drone
    // stick is skipped, which gives the 4 snapshots expected below.
    h->droneButtons = {&drone};
    root.SetActive(true);  // captures at creation
    EXPECT_EQ(h->snapshots().size(), 4u);

    // One captured widget disappears before the fade, so its snapshot points at nothing, and both
    // ZeroAlpha and RestoreColors have to pass over it.
    scene().Destroy(doomed);
    // This widget arrives after the capture and has no snapshot. It must keep its alpha through
    // the fade, since there would be no stored colour to bring it back.
    GameObject& late = scene().CreateGameObject("Late", &root.transform());
    late.AddComponent<Image>()->color = Rgba{0, 1, 0, 1};

    // The fade sets only alpha to 0 and leaves red, green and blue alone.
    h->ZeroAlpha();
    EXPECT_EQ(label.GetComponent<Text>()->color, (Rgba{1, 1, 0, 0}));
    EXPECT_EQ(hidden.GetComponent<Image>()->color, (Rgba{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(stick.GetComponent<Joystick>()->color.a, 0);
    EXPECT_EQ(drone.GetComponent<Joystick>()->color, (Rgba{1, 1, 1, 0.7f}));
    EXPECT_EQ(late.GetComponent<Image>()->color, (Rgba{0, 1, 0, 1}));

    // Alphas of 0.5 and 0.6 must return as they were; a restore that simply wrote 1 would pass for
    // the label but fail for these.
    h->RestoreColors();
    EXPECT_EQ(label.GetComponent<Text>()->color, (Rgba{1, 1, 0, 1}));
    EXPECT_EQ(hidden.GetComponent<Image>()->color, (Rgba{1, 0, 0, 0.5f}));
    EXPECT_EQ(stick.GetComponent<Joystick>()->color, (Rgba{1, 1, 1, 0.6f}));
}

} // namespace
} // namespace wc
