// The trailer on the test track, played through the touch buttons as a player does: ride the bike up
// to it and load it, get into the car, back its tow ball into the hitch, hitch, tow the loaded bike
// round a loop, unhitch and drive away, and unload the bike again.
#include <cmath>
#include <numbers>

#include "Scripts/Trailer.h"
#include "Scripts/VehicleController.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/UIRect.h"
#include "scenarios/BikeHarness.h"

namespace wc::test {
namespace {

class TrailerRide : public BikeRide {
public:
    TrailerRide() : BikeRide(0, true) {
        trailer = Trailer::instance.get();
        car = scene->FindObjectOfType<VehicleController>();
    }

    // A finger on the middle of a shown button, lifted a few frames later.
    void Tap(GameObject& button) {
        ASSERT_TRUE(button.activeInHierarchy()) << button.name << " is not on screen";
        const Vec2 at = button.GetComponent<UIRect>()->screenRect().center();
        Input::InjectTouch(7, TouchPhase::Began, at);
        Frames(3);
        Input::InjectTouch(7, TouchPhase::Ended, at);
        Frames(2);
    }
    GameObject& Widget(const char* path) { return hub->gameObject().transform().Find(path)->gameObject(); }

    // Degrees the target lies to the right of where `t` faces, on the ground.
    static float Bearing(const Transform& t, Vec3 target) {
        const Vec3 f = t.forward();
        const Vec3 d = target - t.position();
        const float a = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
        return std::remainder(a, 2 * std::numbers::pi_v<float>) * 180 / std::numbers::pi_v<float>;
    }
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // Rides slowly towards `target` with the arrow buttons and brakes to a stop once the trailer is
    // `stopWithin` metres away.
    void RideUpTo(Vec3 target, float stopWithin) {
        bool braking = false;
        const double took = Until([&] { return braking && moto->speed < 1; }, 25, [&] {
            if (Flat(Position(), trailer->transform().position()) < stopWithin) braking = true;
            const float bearing = Bearing(moto->transform(), target);
            Hold(hub->right, !braking && bearing > 6);
            Hold(hub->left, !braking && bearing < -6);
            Hold(hub->forward, !braking && moto->speed < 7);
            Hold(hub->backward, braking && moto->speed >= 1);
        });
        LetGo();
        ASSERT_GE(took, 0) << "never came to a stop by the trailer";
    }

    // Drives the car through `waypoints` at about `kmh` with the arrow buttons; `each` runs every frame.
    void DriveThrough(std::initializer_list<Vec3> waypoints, float kmh, const std::function<void()>& each) {
        for (Vec3 w : waypoints) {
            const double took = Until([&] { return Flat(car->transform().position(), w) < 6; }, 30, [&] {
                const float bearing = Bearing(car->transform(), w);
                Hold(hub->right, bearing > 4);
                Hold(hub->left, bearing < -4);
                Hold(hub->forward, car->speed < kmh);
                each();
            });
            ASSERT_GE(took, 0) << "never reached (" << w.x << ", " << w.z << ")";
        }
        Hold(hub->left, false);
        Hold(hub->right, false);
        Hold(hub->forward, false);
    }
    // Brakes with the pedal against the way the car rolls (the brake pedal drives backward once stopped).
    void StopCar() {
        const bool rollingBack = Vec3::Dot(car->GetComponent<RigidBody>()->velocity(), car->transform().forward()) < 0;
        Hold(hub->left, false);
        Hold(hub->right, false);
        Hold(rollingBack ? hub->backward : hub->forward, false);
        Hold(rollingBack ? hub->forward : hub->backward, true);
        Until([&] { return car->speed < 1; }, 10);
        Hold(hub->forward, false);
        Hold(hub->backward, false);
        Seconds(0.5);
    }
    // Reverses at a walking pace until `done` holds, then stops.
    void BackUp(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        Until(done, 15, [&] {
            Hold(hub->backward, car->speed < 4);
            if (each) each();
        });
        StopCar();
    }
    void GetIntoCar() {
        rider->transform().SetPosition(car->transform().Find("TriggerEnter")->position() + Vec3{0, 0.05f, 0});
        Seconds(0.3);
        Tap(*hub->enterCarButton);
        ASSERT_TRUE(rider->inCarro) << "never got into the car";
        Seconds(3.5);  // the door, the slide onto the seat and the hands onto the wheel
        Tap(Widget("ButtonsVeh/Engine"));
        ASSERT_GE(Until([&] { return car->engineIsOn; }, 3), 0.0) << "the car's engine never started";
    }

    Trailer* trailer = nullptr;
    VehicleController* car = nullptr;
};

TEST(Trailer, RiddenUpSlowlyTheBikeLoadsOnTheFirstSlotAndUnloadsAgain) {
    TrailerRide ride;
    ASSERT_NE(ride.trailer, nullptr);
    ride.MountAndStart();
    EXPECT_FALSE(ride.hub->buttonPutMotoInTrailer->activeSelf()) << "9 m away at the start";
    ride.RideUpTo(ride.trailer->transform().position() + Vec3{-3, 0, 2}, 5);
    ride.Frames(2);
    const float distance = Vec3::Distance(ride.rider->transform().position(), ride.trailer->transform().position());
    EXPECT_LT(distance, 6);
    EXPECT_LT(ride.moto->speed, 1);
    EXPECT_TRUE(ride.hub->buttonPutMotoInTrailer->activeSelf()) << distance << " m away at " << ride.moto->speed;
    EXPECT_FALSE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());

    ride.Tap(*ride.hub->buttonPutMotoInTrailer);
    GameObject& bike = ride.moto->gameObject();
    ASSERT_EQ(ride.trailer->slotContents()[0].get(), &bike) << "the first free slot";
    EXPECT_EQ(ride.trailer->slotContents()[1].get(), nullptr);
    EXPECT_NE(bike.GetComponent<ParentConstraint>(), nullptr);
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
    EXPECT_EQ(ride.trailer->slotContents()[0].get(), nullptr);
    EXPECT_FALSE(ride.moto->rb->isKinematic());
    ride.Frames(2);
    EXPECT_EQ(bike.GetComponent<ParentConstraint>(), nullptr);
    EXPECT_FALSE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());
}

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
    ASSERT_GE(ride.Until([&] { return !ride.rider->inMoto && !ride.rider->motoIn; }, 5), 0.0) << "never got off";
    ride.Seconds(1);
    EXPECT_EQ(trailer.slotContents()[0].get(), &bike) << "a loaded bike stays on the trailer";
    EXPECT_FALSE(ride.hub->buttonPutMotoInTrailer->activeSelf());
    EXPECT_FALSE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());

    ride.GetIntoCar();
    Transform& tow = *ride.car->transform().Find("AttachPoint");
    Transform& hitch = *trailer.attachPointTrailer;
    const Vec3 footUp = trailer.foot->localPosition() + Vec3{0, 0.4f, 0};
    EXPECT_NEAR(trailer.foot->localPosition().y, footUp.y - 0.4f, 0.01f) << "standing alone the leg is down";
    // Backing up: the attach button appears only once the tow ball is in the hitch trigger.
    EXPECT_FALSE(ride.hub->buttonAttachTrailer->activeSelf());
    float gapWhenShown = -1;
    ride.BackUp([&] { return ride.hub->buttonAttachTrailer->activeSelf(); }, [&] {
        gapWhenShown = Vec3::Distance(tow.position(), hitch.position());
        EXPECT_GT(gapWhenShown, 0.55f) << "shown before the ball reached the trigger";
    });
    EXPECT_TRUE(ride.hub->buttonAttachTrailer->activeSelf()) << "the attach button never showed";
    EXPECT_LT(gapWhenShown, 0.8f) << "shown as the ball entered the trigger";
    // Pulling away without hitching takes the ball out of the trigger and the button goes.
    ride.Hold(ride.hub->forward, true);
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
    ride.Seconds(1);
    EXPECT_LT(Vec3::Distance(tow.position(), hitch.position()), 0.02f) << "the hitch sits on the tow ball";
    EXPECT_NEAR(trailer.foot->localPosition().y, footUp.y, 0.01f) << "towed, the leg tucks up";

    // Round the block: up the side of the track, across, back down and across again.
    const Vec3 startAt = trailer.transform().position();
    float worstHitchGap = 0, worstSlotDrift = 0, fastest = 0, firstNudge = -1;
    Transform& slot = *trailer.slots[0];
    ride.DriveThrough({{9, 0, 32}, {36, 0, 32}, {36, 0, -6}, {14, 0, -6}}, 22, [&] {
        worstHitchGap = std::fmax(worstHitchGap, Vec3::Distance(tow.position(), hitch.position()));
        worstSlotDrift = std::fmax(worstSlotDrift, Vec3::Distance(bike.transform().position(), slot.position()));
        fastest = std::fmax(fastest, ride.car->speed);
        if (firstNudge < 0 && ride.car->accelerationInput != 0) firstNudge = trailer.wheelColliders[0]->motorTorque();
    });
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
    ASSERT_GE(ride.Until([&] { return !ride.rider->inCarro; }, 5), 0.0);
    ride.Seconds(1);
    ride.rider->transform().SetPosition(slot.position() + slot.right() * -0.9f + Vec3{0, -0.6f, 0});
    ASSERT_GE(ride.Until([&] { return ride.hub->enterMotoButton->activeSelf(); }, 3), 0.0) << "cannot reach the loaded bike";
    ride.Tap(*ride.hub->enterMotoButton);
    ASSERT_GE(ride.Until([&] { return ride.rider->inMoto; }, 5), 0.0);
    ride.Frames(2);
    EXPECT_TRUE(ride.hub->buttonUnPutMotoInTrailer->activeSelf());
    ride.Tap(*ride.hub->buttonUnPutMotoInTrailer);
    EXPECT_EQ(trailer.slotContents()[0].get(), nullptr);
    EXPECT_FALSE(ride.moto->rb->isKinematic());
}

} // namespace
} // namespace wc::test
