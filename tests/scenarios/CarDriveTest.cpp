// The car through the touch controls: getting in, the engine-off roll, starting, pulling, gears in the
// read-out, reverse braking then driving backward, the handbrake, the view while towing and getting out
// onto "TriggerEnter".
#include <cmath>
#include <string>

#include "Scripts/CarSound.h"
#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/ReferencesInVehicle.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rounding.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "scenarios/RiderYard.h"

namespace wc::test {
namespace {

// Plays the car from the touch hub and reads the result back from the wheels, engine sound, camera
// and speed read-out. The fixture builds a yard with a parked car and no bike, and its seating
// helper carries the rider through the whole climb-in, so later tests begin with hands and feet in
// place. Input is held on a hub button or the stick, frames are played to carry it through, and
// only then are values compared. Limb contact is measured as the gap between a limb's tip and its
// target.
float Reach(const Ref<TwoBoneIKConstraint>& ik) { return Vec3::Distance(ik->tip->position(), ik->target->position()); }

class CarDriveTest : public RiderYard {
protected:
    void SetUp() override { Build({.bike = false, .carAt = {1.6f, 0, 0}}); }
    // Signed speed: the velocity is projected on the car's nose and turned from m/s into km/h, so
    // rolling back at 1 m/s gives -3.6. The reverse test needs the sign to tell braking from
    // driving backward.
    float ForwardKmh() { return Vec3::Dot(car->GetComponent<RigidBody>()->velocity(), car->transform().forward()) * 3.6f; }
    // The two frames let the enter button appear before it is checked. The 3.35 s wait is the sum
    // of the slide onto the seat, the 1.5 s before the hands take hold, and time for the limbs to
    // reach their targets; shortening it would start a test half seated.
    void GetIn() {
        Frames(2);
        ASSERT_TRUE(hub->enterCarButton->activeSelf());
        rider->EnterCar();
        Seconds(0.25 + 1.5 + 1.6);
    }
};

TEST_F(CarDriveTest, GettingInSlidesOntoTheSeatThenHandsAndFeetTakeWheelAndPedals) {
    Frames(2);
    EXPECT_EQ(rider->nearestCar.get(), car);
    EXPECT_TRUE(hub->enterCarButton->activeSelf());
    auto* door = car->GetComponent<ClipPlayer>();
    // No frame runs between this call and the frame count below, so the car reference, camera
    // settings, button, door clip and animator flag must all be set inside the call itself.
    rider->EnterCar();
    EXPECT_TRUE(rider->inCarro);
    EXPECT_EQ(hub->carController.get(), car);
    EXPECT_EQ(camera->target.get(), &car->transform());
    EXPECT_FLOAT_EQ(camera->adjustDistance, 2);
    EXPECT_FLOAT_EQ(camera->height, 1.14f);
    EXPECT_FALSE(hub->enterCarButton->activeSelf());
    EXPECT_TRUE(door->isPlaying());
    EXPECT_TRUE(rider->riderAnimator()->GetBool("inCar"));

    Frames(1 + 13);
    Transform& seat = *car->GetComponent<ReferencesInVehicle>()->playerPosition;
    EXPECT_EQ(rider->transform().parent(), &seat);
    EXPECT_LT(Vec3::Distance(rider->transform().position(), seat.position()), 1e-3f);
    EXPECT_EQ(rider->leftHandWeight, 0) << "the hands wait for the 1.5 s of getting in";
    // 1.45 s and then 0.1 s more bracket the 1.5 s delay: still zero just before it, fully on just
    // after.
    Seconds(1.45);
    EXPECT_EQ(rider->leftHandWeight, 0);
    Seconds(0.1);
    EXPECT_EQ(rider->leftHandWeight, 1);
    EXPECT_EQ(rider->rightFootWeight, 1);
    // Full weight does not mean contact yet, so the limbs get another 1.5 s before each tip must
    // be within 3 cm of its target.
    Seconds(1.5);
    for (const auto* ik : {&rider->leftHandIK, &rider->rightHandIK, &rider->leftFootIK, &rider->rightFootIK})
        EXPECT_LT(Reach(*ik), 0.03f);
    EXPECT_TRUE(hub->exitCarButton->activeSelf());
    EXPECT_EQ(hub->speedoMeter->text, "0 (N)");
}

TEST_F(CarDriveTest, EngineOffOnlyRollsStartedItPullsToFiftyAndShowsItsGear) {
    GetIn();
    WheelCollider& frontLeft = *car->frontLeftWheel;
    Press(hub->forward.get());
    Seconds(2);
    EXPECT_EQ(frontLeft.motorTorque(), 0);
    EXPECT_LT(car->speed, 1);
    Release(hub->forward.get());

    hub->ToggleEngineButton();
    auto* sound = car->GetComponent<CarSound>();
    // The engine catches after 30 % of the start clip, so the wait follows the clip's length: a 2
    // s clip would give 0.6 s, checked at 0.55 s and again at 0.65 s.
    const float startWait = 0.3f * sound->startEngineAS->clip->length();
    Seconds(startWait - 0.05);
    EXPECT_FALSE(car->engineIsOn);
    Seconds(0.1);
    EXPECT_TRUE(car->engineIsOn);
    EXPECT_TRUE(sound->engineAS->isPlaying());

    Press(hub->forward.get());
    Frames(2);
    EXPECT_GT(car->accelerationInput, 0);
    // Torque is proportional to the smoothed input, so an input of 0.5 would give 750 on each
    // front wheel. The rear pair gets none: the front wheels do the pulling.
    EXPECT_FLOAT_EQ(frontLeft.motorTorque(), 1500 * car->accelerationInput);
    EXPECT_FLOAT_EQ(car->frontRightWheel->motorTorque(), 1500 * car->accelerationInput);
    EXPECT_EQ(car->rearLeftWheel->motorTorque(), 0);
    bool sawGearTwo = false;
    // Ends at 50 km/h or after 1200 frames, so a car that cannot pull fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 60 * 20 && car->speed < 50; ++i) {
        Frames(1);
        // The flag takes one sample, the first frame inside 44 to 46 km/h. It is asserted after
        // the loop, because a car that skipped the window would otherwise leave the gear, pitch
        // and text unchecked.
        if (!sawGearTwo && car->speed >= 44 && car->speed <= 46) {
            sawGearTwo = true;
            EXPECT_EQ(sound->currentGear, 2);
            EXPECT_NEAR(CarSoundTargetPitch(car->speed, sound->maxSpeed, sound->totalGears, sound->currentGear), 1.6f, 0.05f);
            EXPECT_EQ(hub->speedoMeter->text, std::to_string(roundToInt(car->speed)) + " (2)");
        }
    }
    EXPECT_GE(car->speed, 50) << "reaches 50 km/h";
    EXPECT_TRUE(sawGearTwo);
    EXPECT_FALSE(hub->exitCarButton->activeSelf());
    Release(hub->forward.get());
}

TEST_F(CarDriveTest, ReverseBrakesToRestThenDrivesBackwardAndTheHandbrakeHoldsTheRear) {
    GetIn();
    hub->ToggleEngineButton();
    Seconds(1);
    Press(hub->forward.get());
    for (int i = 0; i < 60 * 10 && car->speed < 25; ++i) Frames(1);
    Release(hub->forward.get());
    Press(hub->backward.get());
    Frames(2);
    // The car is still rolling forward here, so the backward pedal has to act as a brake: no motor
    // torque, some brake torque, and reverse not yet engaged.
    EXPECT_TRUE(car->isReducing());
    EXPECT_EQ(car->frontLeftWheel->motorTorque(), 0);
    EXPECT_GT(car->frontLeftWheel->brakeTorque(), 0);
    EXPECT_FALSE(car->isReversing);
    float slowest = 1e9f;
    // The same button stays held throughout; passing -3 km/h shows that braking turned into
    // reverse drive without a second press. The limit is 900 frames.
    for (int i = 0; i < 60 * 15 && ForwardKmh() > -3; ++i) {
        Frames(1);
        slowest = std::fmin(slowest, std::fabs(ForwardKmh()));
    }
    EXPECT_LT(ForwardKmh(), -3) << "drives backward once stopped";
    EXPECT_TRUE(car->isReversing);
    EXPECT_EQ(hub->speedoMeter->text.back(), ')');
    EXPECT_NE(hub->speedoMeter->text.find("(R)"), std::string::npos);

    // The backward pedal is still down, so the handbrake must put its full 6000 on each rear wheel
    // even while the car is being driven in reverse.
    Press(hub->handbrake.get());
    Frames(2);
    EXPECT_FLOAT_EQ(car->rearLeftWheel->brakeTorque(), 6000);
    EXPECT_FLOAT_EQ(car->rearRightWheel->brakeTorque(), 6000);
    Release(hub->handbrake.get());
    Release(hub->backward.get());
}

TEST_F(CarDriveTest, TowingTheViewBacksOffOverTheTrailerAndClosesInWhenItIsLeft) {
    GetIn();
    // The camera needs time to settle behind the car, since this distance is the baseline for both
    // later comparisons.
    Seconds(3);
    auto behind = [&] { return Vec3::Distance(camera->transform().position(), car->transform().position()); };
    const float alone = behind();
    car->towing = true;  // as the trailer's hitch marks it
    Seconds(0.3);
    // After 0.3 s less than 80 % of the extra distance may be covered: with a tow distance of 5 m,
    // the view must have moved back by under 4 m.
    EXPECT_LT(behind(), alone + camera->towDistance * 0.8f) << "the view eases back, it does not jump";
    Seconds(3);
    EXPECT_NEAR(behind(), alone + camera->towDistance, 0.3f);
    car->towing = false;
    Seconds(3);
    EXPECT_NEAR(behind(), alone, 0.3f);
}

TEST_F(CarDriveTest, LeavingPutsHimOnTriggerEnterAndGivesWalkingBack) {
    GetIn();
    rider->ExitCar();
    EXPECT_FALSE(rider->inCarro);
    EXPECT_EQ(hub->carController.get(), nullptr);
    EXPECT_EQ(camera->target.get(), &rider->transform());
    EXPECT_FLOAT_EQ(camera->adjustDistance, 0);
    EXPECT_FALSE(rider->riderAnimator()->GetBool("inCar"));
    // The step out is not immediate: the position, the cleared car reference and the walking
    // controller are checked only after this delay and two more frames.
    Seconds(0.15);
    Frames(2);
    Transform* door = car->transform().Find("TriggerEnter");
    ASSERT_NE(door, nullptr);
    EXPECT_LT(Vec3::Distance(rider->transform().position(), door->position()), 0.05f);
    EXPECT_EQ(rider->carIn.get(), nullptr);
    EXPECT_TRUE(rider->characterController()->enabled());
    EXPECT_EQ(rider->transform().parent(), nullptr);
    const Vec3 before = rider->transform().position();
    // Walking more than 3 m in a second shows that the stick moves him again, which an enabled
    // controller alone would not prove.
    stick->Hold({-1, 0});
    Seconds(1);
    stick->Release();
    EXPECT_GT(Vec3::Distance(rider->transform().position(), before), 3.0f);
}

} // namespace
} // namespace wc::test
