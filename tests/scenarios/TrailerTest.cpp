// The trailer on the test track, played through the touch buttons as a player does: ride the bike up
// to it and load it, get into the car, back its tow ball into the hitch, hitch, tow the loaded bike
// round a loop, unhitch and drive away, and unload the bike again.
#include "platform/anim/ParentConstraint.h"
#include "platform/physics/WheelCollider.h"
#include "scenarios/TrailerRide.h"

namespace wc::test {
namespace {

// The load and unload round trip without the car. Each button's visibility is checked before and
// after the tap that should change it, so a button left showing fails here as well as a bike that
// does not move.
TEST(Trailer, RiddenUpSlowlyTheBikeLoadsOnTheFirstSlotAndUnloadsAgain) {
    TrailerRide ride;
    ASSERT_NE(ride.trailer, nullptr);
    ride.MountAndStart();
    EXPECT_FALSE(ride.hub->buttonPutMotoInTrailer->activeSelf()) << "9 m away at the start";
    // The aim point is 3 m to the side of the trailer and 2 m along world z, so the bike pulls up
    // beside it instead of riding into it. Braking starts once it is within 5 m.
    ride.RideUpTo(ride.trailer->transform().position() + Vec3{-3, 0, 2}, 5);
    ride.Frames(2);
    // Measured from the rider in full 3D, while RideUpTo measures flat from the bike. The 6 m
    // limit therefore leaves a metre over the 5 m at which braking starts.
    const float distance = Vec3::Distance(ride.rider->transform().position(), ride.trailer->transform().position());
    EXPECT_LT(distance, 6);
    EXPECT_LT(ride.moto->speed, 1);
    EXPECT_TRUE(ride.hub->buttonPutMotoInTrailer->activeSelf()) << distance << " m away at " << ride.moto->speed;
    EXPECT_FALSE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());

    ride.Tap(*ride.hub->buttonPutMotoInTrailer);
    GameObject& bike = ride.moto->gameObject();
    // The address is compared, so the slot must hold this very bike. A failure ends the test,
    // since the checks that follow assume a loaded bike.
    ASSERT_EQ(ride.trailer->slotContents()[0].get(), &bike) << "the first free slot";
    EXPECT_EQ(ride.trailer->slotContents()[1].get(), nullptr);
    EXPECT_NE(bike.GetComponent<ParentConstraint>(), nullptr);
    // The chassis and both wheels are separate bodies, and each must be kinematic. One left
    // dynamic would go on being simulated while the constraint holds the bike on its slot.
    EXPECT_TRUE(ride.moto->rb->isKinematic());
    EXPECT_TRUE(ride.moto->motoGeometry.fPhysicsWheel->GetComponent<RigidBody>()->isKinematic());
    EXPECT_TRUE(ride.moto->motoGeometry.rPhysicsWheel->GetComponent<RigidBody>()->isKinematic());
    ride.Seconds(1);
    EXPECT_FALSE(ride.moto->statusEngine) << "loading stops the engine";
    Transform& slot = *ride.trailer->slots[0];
    EXPECT_LT(Vec3::Distance(bike.transform().position(), slot.position()), 0.01f);
    EXPECT_TRUE(ride.rider->inMoto) << "the rider stays seated";
    EXPECT_FALSE(ride.hub->buttonPutMotoInTrailer->activeSelf());
    EXPECT_TRUE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());

    ride.Tap(*ride.hub->buttonUnPutMotoInTrailer);
    // The slot and the chassis body are read straight after the tap, while the constraint is
    // looked for two frames later, which leaves time for the component to be removed.
    EXPECT_EQ(ride.trailer->slotContents()[0].get(), nullptr);
    EXPECT_FALSE(ride.moto->rb->isKinematic());
    ride.Frames(2);
    EXPECT_EQ(bike.GetComponent<ParentConstraint>(), nullptr);
    EXPECT_FALSE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());
}

// One long run in which each stage starts from the state the last one left: load, get off, back
// in, hitch, tow, unhitch, drive off, unload. Stages that later ones depend on use ASSERT, so a
// failure there stops the run.
TEST(Trailer, TheCarBacksIntoTheHitchTowsTheLoadedBikeRoundABlockAndLeavesTheTrailerOnItsLeg) {
    TrailerRide ride;
    Trailer& trailer = *ride.trailer;
    ride.MountAndStart();
    ride.RideUpTo(trailer.transform().position() + Vec3{-3, 0, 2}, 5);
    ride.Frames(2);
    ride.Tap(*ride.hub->buttonPutMotoInTrailer);
    GameObject& bike = ride.moto->gameObject();
    ASSERT_EQ(trailer.slotContents()[0].get(), &bike);
    ride.Tap(*ride.hub->exitMotoButton);
    // Until gives a negative time when its limit passes first, so comparing with 0 tells a slow
    // dismount from one that did not finish in 5 seconds.
    ASSERT_GE(ride.Until([&] { return !ride.rider->inMoto && !ride.rider->motoIn; }, 5), 0.0) << "never got off";
    ride.Seconds(1);
    EXPECT_EQ(trailer.slotContents()[0].get(), &bike) << "a loaded bike stays on the trailer";
    EXPECT_FALSE(ride.hub->buttonPutMotoInTrailer->activeSelf());
    EXPECT_FALSE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());

    ride.GetIntoCar();
    Transform& tow = *ride.car->transform().Find("AttachPoint");
    Transform& hitch = *trailer.attachPointTrailer;
    // Read while the trailer stands alone with its leg down, so the tucked height is this plus 0.4
    // m. It has to be taken before hitching, because the later leg checks all compare with it.
    const Vec3 footUp = trailer.foot->localPosition() + Vec3{0, 0.4f, 0};
    EXPECT_NEAR(trailer.foot->localPosition().y, footUp.y - 0.4f, 0.01f) << "standing alone the leg is down";
    // Backing up: the attach button appears only once the tow ball is in the hitch trigger.
    EXPECT_FALSE(ride.hub->buttonAttachTrailer->activeSelf());
    float gapWhenShown = -1;
    // The gap is overwritten on every frame of backing up, so afterwards it holds the last one
    // measured before the stop. Together the two limits put the button's appearance between 0.55 m
    // and 0.8 m from ball to hitch.
    ride.BackUp([&] { return ride.hub->buttonAttachTrailer->activeSelf(); }, [&] {
        gapWhenShown = Vec3::Distance(tow.position(), hitch.position());
        EXPECT_GT(gapWhenShown, 0.55f) << "shown before the ball reached the trigger";
    });
    EXPECT_TRUE(ride.hub->buttonAttachTrailer->activeSelf()) << "the attach button never showed";
    EXPECT_LT(gapWhenShown, 0.8f) << "shown as the ball entered the trigger";
    // Pulling away without hitching takes the ball out of the trigger and the button goes.
    ride.Hold(ride.hub->forward, true);
    // Forward stays held while waiting for the button to go; StopCar then releases it and brakes.
    EXPECT_GE(ride.Until([&] { return !ride.hub->buttonAttachTrailer->activeSelf(); }, 5), 0.0);
    ride.StopCar();
    ride.Hold(ride.hub->backward, true);
    ride.BackUp([&] { return ride.hub->buttonAttachTrailer->activeSelf(); });
    EXPECT_TRUE(ride.hub->buttonAttachTrailer->activeSelf()) << "back in, shown again";
    ride.StopCar();

    ride.Tap(*ride.hub->buttonAttachTrailer);
    EXPECT_TRUE(trailer.isHitched());
    EXPECT_FALSE(ride.hub->buttonAttachTrailer->activeSelf());
    EXPECT_TRUE(ride.hub->buttonDittachTrailer->activeSelf());
    // A second for the hitch to draw onto the ball and the leg to move before either is measured.
    ride.Seconds(1);
    EXPECT_LT(Vec3::Distance(tow.position(), hitch.position()), 0.02f) << "the hitch sits on the tow ball";
    EXPECT_NEAR(trailer.foot->localPosition().y, footUp.y, 0.01f) << "towed, the leg tucks up";

    // Round the block: up the side of the track, across, back down and across again.
    const Vec3 startAt = trailer.transform().position();
    // The worst cases start at 0 and can only grow through fmax. The nudge starts at -1, meaning
    // not yet taken.
    float worstHitchGap = 0, worstSlotDrift = 0, fastest = 0, firstNudge = -1;
    Transform& slot = *trailer.slots[0];
    // A waypoint counts as reached within 6 m on the ground, so its height of 0 plays no part. The
    // throttle is held below a speed of 22 and released above it, which is why the run is expected
    // to pass 18.
    ride.DriveThrough({{9, 0, 32}, {36, 0, 32}, {36, 0, -6}, {14, 0, -6}}, 22, [&] {
        worstHitchGap = std::fmax(worstHitchGap, Vec3::Distance(tow.position(), hitch.position()));
        worstSlotDrift = std::fmax(worstSlotDrift, Vec3::Distance(bike.transform().position(), slot.position()));
        fastest = std::fmax(fastest, ride.car->speed);
        // Taken once, on the first frame with throttle input, when the car is still pulling away.
        // A torque of 4 makes the value non-negative, so later frames leave it alone.
        if (firstNudge < 0 && ride.car->accelerationInput != 0) firstNudge = trailer.wheelColliders[0]->motorTorque();
    });
    // The car must be stopped and the pedals released before the wheel torque is expected to read
    // 0.
    ride.StopCar();
    EXPECT_GT(fastest, 18);
    EXPECT_LT(worstHitchGap, 0.05f) << "the hitch stays on the ball";
    EXPECT_LT(worstSlotDrift, 0.01f) << "the bike rides on its slot";
    EXPECT_GT(TrailerRide::Flat(trailer.transform().position(), startAt), 4) << "the trailer came along";
    EXPECT_FLOAT_EQ(firstNudge, 4) << "pulling away from rest the trailer's wheels are nudged";
    EXPECT_FLOAT_EQ(trailer.wheelColliders[0]->motorTorque(), 0) << "not once it rolls (or stands unpulled)";
    EXPECT_EQ(trailer.slotContents()[0].get(), &bike);

    ride.Tap(*ride.hub->buttonDittachTrailer);
    EXPECT_FALSE(trailer.isHitched());
    EXPECT_FALSE(ride.hub->buttonDittachTrailer->activeSelf());
    EXPECT_FALSE(ride.hub->buttonAttachTrailer->activeSelf()) << "not offered again until the ball leaves and comes back";
    // Both distances below are taken from this spot: the car must end more than 8 m from it and
    // the trailer within 0.6 m.
    const Vec3 leftAt = trailer.transform().position();
    ride.Hold(ride.hub->forward, true);
    ride.Seconds(3);
    ride.StopCar();
    ride.Seconds(1);
    EXPECT_GT(TrailerRide::Flat(ride.car->transform().position(), leftAt), 8) << "the car drove away";
    EXPECT_LT(TrailerRide::Flat(trailer.transform().position(), leftAt), 0.6f) << "the trailer stayed";
    EXPECT_LT(trailer.GetComponent<RigidBody>()->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(trailer.foot->localPosition().y, footUp.y - 0.4f, 0.01f) << "on its leg";
    EXPECT_LT(std::fabs(BikeRide::Signed(trailer.transform().eulerAngles().x)), 4) << "standing level";
    EXPECT_NEAR(hitch.position().y, 0.42f, 0.08f);

    // Back on the bike on the trailer, the rider unloads it.
    ride.Tap(*ride.hub->exitCarButton);
    // The rider must be out of the car before being moved, and gets another second to finish
    // before the position is set.
    ASSERT_GE(ride.Until([&] { return !ride.rider->inCarro; }, 5), 0.0);
    ride.Seconds(1);
    // The rider is placed rather than walked: 0.9 m to the left of the slot and 0.6 m below it,
    // within reach of the bike.
    ride.rider->transform().SetPosition(slot.position() + slot.right() * -0.9f + Vec3{0, -0.6f, 0});
    ASSERT_GE(ride.Until([&] { return ride.hub->enterMotoButton->activeSelf(); }, 3), 0.0) << "cannot reach the loaded bike";
    ride.Tap(*ride.hub->enterMotoButton);
    ASSERT_GE(ride.Until([&] { return ride.rider->inMoto; }, 5), 0.0);
    ride.Frames(2);
    EXPECT_TRUE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());
    ride.Tap(*ride.hub->buttonUnPutMotoInTrailer);
    // Unloading after a tow must leave the same state as in the short test: an empty slot and a
    // chassis that is simulated again.
    EXPECT_EQ(trailer.slotContents()[0].get(), nullptr);
    EXPECT_FALSE(ride.moto->rb->isKinematic());
}

} // namespace
} // namespace wc::test
