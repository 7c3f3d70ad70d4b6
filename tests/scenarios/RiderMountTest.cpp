// Getting on and off the bike through the enter and exit buttons: the slide onto the seat, the
// climb-on with IK off, hands and feet settling on grips and pegs, the throttle twist, the stunts and
// stepping off to the left.
#include <cmath>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/ReferencesInVehicle.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "scenarios/RiderYard.h"

namespace wc::test {
namespace {

// Checks mounting, riding posture and dismounting by calling what the buttons call and stepping
// fixed spans of time. Reach gives the gap between a limb's tip and its IK target, which is near
// zero when a hand or foot sits on its grip or peg. The first test follows the mount step by step;
// the others start from MountAndSettle, which leaves the rider seated with his limbs at rest. They
// then read the wanted limb weights on the rider, the eased weights on the constraints and the
// state of the HUD.
float Reach(const Ref<TwoBoneIKConstraint>& ik) {
    return Vec3::Distance(ik->tip->position(), ik->target->position());
}

class RiderMountTest : public RiderYard {
protected:
    void SetUp() override { Build(); }
    ReferencesInVehicle& refs() { return *bike->GetComponent<ReferencesInVehicle>(); }
    Rig* rigLayer() { return rider->gameObject().GetComponentInChildren<Rig>(true); }
    // Pressed as the enter button does, then played until the rider is seated and settled.
    void MountAndSettle() {
        // The enter button comes on only once frames have run and the rider has found the bike
        // beside him.
        Frames(2);
        ASSERT_TRUE(hub->enterMotoButton->activeSelf());
        rider->EnterBike();
        // 0.2 s of slide, 1.12 s of climbing on and 0.1 s to spare: at 1.42 s he counts as seated.
        // The 1.5 s that follow are for the IK weights, which ease in after that.
        Seconds(0.2 + 1.12 + 0.1);
        ASSERT_TRUE(rider->inMoto);
        Seconds(1.5);
    }
};

TEST_F(RiderMountTest, BesideABikeTheEnterButtonShowsAndTheMountFollowsItsTimetable) {
    Frames(2);
    EXPECT_EQ(rider->nearestMoto.get(), bike);
    EXPECT_TRUE(hub->enterMotoButton->activeSelf());

    rider->EnterBike();
    // No frame has run since the call, so the bike, HUD, camera and character controller must all
    // have switched inside EnterBike itself.
    EXPECT_TRUE(bike->inMoto);
    EXPECT_EQ(hub->motoController.get(), bike);
    EXPECT_TRUE(hub->buttonsBike->activeSelf());
    EXPECT_FALSE(hub->enterMotoButton->activeSelf());
    EXPECT_EQ(camera->target.get(), bike->transform().Find("BikeRoot"));
    EXPECT_FALSE(rider->characterController()->enabled());

    Frames(13);  // 0.2 s of slide at 60 frames a second takes 12 or 13 frames
    EXPECT_EQ(rider->transform().parent(), refs().playerPosition.get());
    // He hangs under the seat with no offset left, so the seat's own movement carries him from
    // here on.
    EXPECT_LT(rider->transform().localPosition().magnitude(), 1e-4f);
    EXPECT_LT(Quat::Angle(rider->transform().localRotation(), Quat::identity()), 0.01f);
    EXPECT_TRUE(rider->riderAnimator()->GetBool("inMoto"));
    EXPECT_FALSE(rigLayer()->enabled()) << "the climb-on plays with IK off";
    EXPECT_FALSE(rider->inMoto);

    // Together with the 13 frames of slide this makes 76 frames, about 1.27 s, just short of the
    // 1.32 s at which he is seated. The next 0.1 s brings it to about 1.37 s, so the moment is
    // caught between the two checks.
    Seconds(1.05);
    EXPECT_FALSE(rider->inMoto);
    Seconds(0.1);
    EXPECT_TRUE(rider->inMoto);
    // The rig comes back on after inMoto is set, so it gets two frames before the check.
    Frames(2);
    EXPECT_TRUE(rigLayer()->enabled());
    EXPECT_NE(rider->throttleGripConstraint(), nullptr);
}

TEST_F(RiderMountTest, HandsAndFeetSettleOnGripsAndPegs) {
    MountAndSettle();
    EXPECT_LT(Reach(rider->leftHandIK), 0.03f);
    EXPECT_LT(Reach(rider->rightHandIK), 0.03f);
    EXPECT_LT(Reach(rider->rightFootIK), 0.03f);
    // At a standstill the left foot goes down to the ground instead of its peg.
    EXPECT_EQ(rider->leftFootWeight, 0);
    // leftFootWeight is the value wanted; the constraint's own weight eases towards it, so it is
    // held to a small bound instead of exactly 0.
    EXPECT_LT(rider->leftFootIK->weight, 0.02f);
    EXPECT_TRUE(hub->exitMotoButton->activeSelf()) << "at rest the bike can be left";
    EXPECT_EQ(hub->speedoMeter->text, "0 (N)");
}

TEST_F(RiderMountTest, ThrottleTwistsTheGripAndStuntsLetGoOnlyOnAWheelie) {
    MountAndSettle();
    ParentConstraint* grip = rider->throttleGripConstraint();
    ASSERT_NE(grip, nullptr);
    // The rest offsets are read before the throttle is touched, because the release has to bring
    // the grip back to them.
    const Vec3 restPos = grip->GetTranslationOffset(0);
    const Vec3 restRot = grip->GetRotationOffset(0);
    Press(hub->forward.get());
    Seconds(0.5);
    // Half a second is enough for the twist to ease to its end: 1 cm down, 5 cm forward and 26
    // degrees about x.
    EXPECT_LT(Vec3::Distance(grip->GetTranslationOffset(0), {0, -0.01f, 0.05f}), 1e-3f);
    EXPECT_LT(Vec3::Distance(grip->GetRotationOffset(0), {-26, 0, 0}), 0.05f);
    Release(hub->forward.get());
    Seconds(0.5);
    EXPECT_LT(Vec3::Distance(grip->GetTranslationOffset(0), restPos), 1e-3f);
    EXPECT_LT(Vec3::Distance(grip->GetRotationOffset(0), restRot), 0.05f);

    // Stunt 4 lets both hands go, but only with the front wheel up.
    rider->SetManobra(4);
    // With the front wheel down the stunt number still reaches the animator, but both hand weights
    // stay at 1.
    Seconds(1.5);
    EXPECT_EQ(rider->leftHandWeight, 1);
    EXPECT_EQ(rider->rightHandWeight, 1);
    EXPECT_FLOAT_EQ(rider->riderAnimator()->GetFloat("Manobra"), 4);
    for (int i = 0; i < 90; ++i) {
        // Set before each of the 90 frames, because the bike works the flag out for itself and
        // would clear it with the wheel on the ground.
        bike->isOnWheelie = true;  // what the wheelie test would find with the front wheel up
        Frames(1);
    }
    EXPECT_EQ(rider->leftHandWeight, 0);
    EXPECT_EQ(rider->rightHandWeight, 0);
    EXPECT_LT(rider->leftHandIK->weight, 0.1f);
    EXPECT_GT(Reach(rider->leftHandIK), 0.1f) << "the hand is off its grip";
    rider->SetManobra(0);
    for (int i = 0; i < 90; ++i) {
        // The wheelie goes on while the stunt is cleared, so it is the stunt number alone that
        // brings the hands back.
        bike->isOnWheelie = true;
        Frames(1);
    }
    EXPECT_EQ(rider->leftHandWeight, 1);
    EXPECT_GT(rider->leftHandIK->weight, 0.9f);
    EXPECT_FLOAT_EQ(rider->riderAnimator()->GetFloat("Manobra"), 0);
}

TEST_F(RiderMountTest, DismountStepsOffToTheLeftUprightAndWalksAgain) {
    MountAndSettle();
    Transform& seat = *refs().playerPosition;
    // Worked out before ExitBike, while he still hangs under the seat: 0.45 m to the seat's left
    // from where he sits.
    const Vec3 expected = rider->transform().position() - seat.right() * 0.45f;
    const float yaw = rider->transform().eulerAngles().y;
    rider->ExitBike();
    EXPECT_FALSE(rider->inMoto);
    EXPECT_FALSE(bike->inMoto);
    EXPECT_FALSE(hub->exitMotoButton->activeSelf());
    EXPECT_EQ(hub->motoController.get(), nullptr);
    EXPECT_EQ(camera->target.get(), &rider->transform());
    // ExitBike clears the riding state at once, but he is let go only after a short delay; 9
    // frames and 2 more cover it.
    Seconds(0.15);
    Frames(2);
    EXPECT_EQ(rider->motoIn.get(), nullptr);
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_TRUE(rider->characterController()->enabled());
    const Vec3 at = rider->transform().position();
    // Height is left out, since a standing rider's origin need not be level with the seat.
    EXPECT_LT((Vec3{at.x - expected.x, 0, at.z - expected.z}.magnitude()), 0.03f);
    const Vec3 e = rider->transform().eulerAngles();
    // Euler angles may come back near 360 instead of just below 0. The shift folds them into -180
    // to 180: 359.8 becomes 539.8, then 179.8, then -0.2.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 0.5f);
    EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 0.5f);
    EXPECT_NEAR(e.y, yaw, 0.5f);
    EXPECT_EQ(rider->leftHandWeight + rider->rightHandWeight + rider->leftFootWeight + rider->rightFootWeight, 0);

    const Vec3 before = rider->transform().position();
    stick->Hold({-1, 0});
    Seconds(1);
    stick->Release();
    EXPECT_GT(Vec3::Distance(rider->transform().position(), before), 3.0f);
    // The readout is emptied on foot, unlike the "0 (N)" of a bike standing still.
    EXPECT_EQ(hub->speedoMeter->text, "");
}

} // namespace
} // namespace wc::test
