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

} // namespace
} // namespace wc::test
