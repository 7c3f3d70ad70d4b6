// The trailer's rules one by one in a small yard: when the load button shows, what loading refuses,
// the leg's easing, the wheels' roll-off nudge, a tow ball backed in deep, and a trailer without a hitch.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/Trailer.h"
#include "Scripts/VehicleController.h"
#include "content/BikeCatalogue.h"
#include "content/TrailerTemplate.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "scenarios/RiderYard.h"

namespace wc::test {
namespace {

// The limit is strict, so exactly 2 gives nothing. The sign of the input does not matter: -2 still
// yields 4.
TEST(TrailerWheelNudge, FourWhileTheCarPullsFromBelowTwo) {
    struct Case { float speed, input, torque; } cases[] = {
        {0, 2, 4}, {1.99f, 1, 4}, {2, 1, 0}, {10, 2, 0}, {0, 0, 0}, {0.5f, -2, 4}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TrailerWheelNudge(c.speed, c.input), c.torque) << c.speed << " " << c.input;
}

// Adds a trailer and its four hub buttons to the rider's yard. Tests either call the trailer's
// methods directly, to fix the exact state they read, or let frames run when physics or easing has
// to act.
class TrailerYard : public RiderYard {
protected:
    void SetUp() override {
        // More than 20 m from the trailer's spot at (12, 0, 0), so the tow ball is nowhere near
        // the hitch until a test moves the car.
        Build({.carAt = {-8, 0, 8}});
        // The yard's hub has no trailer buttons of its own: give it four.
        for (Ref<GameObject>* b : {&hub->buttonPutMotoInTrailer, &hub->buttonUnPutMotoInTrailer, &hub->buttonAttachTrailer,
                                   &hub->buttonDittachTrailer}) {
            GameObject& g = scene().CreateGameObject("TrailerButton", &hub->transform());
            // Hidden from the start, so a button found active must have been switched on during
            // the test.
            g.SetActive(false);
            *b = &g;
        }
        trailer = SpawnTrailer(scene(), {12, 0, 0}, Quat::identity()).GetComponent<Trailer>();
        Frames(2);
    }
    // The rider has to be beside the bike for two frames before nearestMoto is checked, and the
    // mount itself gets three seconds. ASSERT macros only compile in a function returning void, so
    // this cannot return a value.
    void Mount(MotoController& moto) {
        rider->transform().SetPosition(moto.transform().position() + Vec3{-1, -0.3f, 0});
        Frames(2);
        ASSERT_EQ(rider->nearestMoto.get(), &moto);
        rider->EnterBike();
        Seconds(3);
        ASSERT_TRUE(rider->inMoto);
    }
    // Puts the trailer `d` metres from the rider, straight to his side.
    void TrailerAt(float d) {
        // The offset lies along one axis, so the distance is d itself. Calling FindNearestMoto at
        // once refreshes the button before a frame can move anything.
        trailer->transform().SetPosition(rider->transform().position() + Vec3{d, 0, 0});
        trailer->FindNearestMoto();
    }
    // Measured on the ground plane, so a bike settling on its suspension does not count as having
    // moved.
    static float TrailerDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    bool LoadShown() const { return hub->buttonPutMotoInTrailer->activeSelf(); }

    Trailer* trailer = nullptr;
};

TEST_F(TrailerYard, TheLoadButtonNeedsTheRiderRidingCloserThanSixMetresAndNearlyStopped) {
    // Four metres is well inside the range, so being on foot is the only thing that keeps the
    // button hidden.
    rider->transform().SetPosition({8, 0, 0});
    Frames(2);
    EXPECT_FALSE(LoadShown()) << "on foot, 4 m away";
    Mount(*bike);
    TrailerAt(5.99f);
    EXPECT_TRUE(LoadShown());
    TrailerAt(6.0f);
    EXPECT_FALSE(LoadShown()) << "6.0 m exactly is too far";
    TrailerAt(5.0f);
    // At 5 m the distance is fine and speed alone decides. No frame runs between writing the speed
    // and the check, so the value written is the value judged.
    bike->speed = 1;
    trailer->FindNearestMoto();
    EXPECT_FALSE(LoadShown()) << "1 speed unit is too fast";
    bike->speed = 0.9f;
    trailer->FindNearestMoto();
    EXPECT_TRUE(LoadShown());
    EXPECT_FALSE(hub->buttonUnPutMotoInTrailer->activeSelf());
}

// Runs through the slots in order: a pinned bike leaves slot 0 empty, the same bike unpinned fills
// it, a second takes slot 1 and a third finds no room.
TEST_F(TrailerYard, LoadingRefusesAPinnedBikeAndAFullTrailerAndTheRiderOffTheBikeHidesBoth) {
    GameObject& second = SpawnBike(scene(), BikeTemplateNames().front(), {4, 0, 0}, Quat::identity());
    MotoController& other = *second.GetComponent<MotoController>();
    Frames(2);
    Mount(*bike);
    // A bike already pinned by something else stays where it is.
    auto* pin = bike->gameObject().AddComponent<ParentConstraint>();
    trailer->PutMotoOnTrailer();
    EXPECT_EQ(trailer->slotContents()[0].get(), nullptr);
    scene().Destroy(*pin);
    // Lets a frame pass after the Destroy, so the pin is gone before loading is tried again.
    Frames(1);
    trailer->PutMotoOnTrailer();
    EXPECT_EQ(trailer->slotContents()[0].get(), &bike->gameObject());
    rider->ExitBike();
    Seconds(2);
    // Slot 0 is still occupied here, so a loaded trailer alone is not enough to offer unloading:
    // the rider must be on a bike.
    EXPECT_FALSE(hub->buttonPutMotoInTrailer->activeSelf());
    EXPECT_FALSE(hub->buttonUnPutMotoInTrailer->activeSelf());

    Mount(other);
    trailer->PutMotoOnTrailer();
    EXPECT_EQ(trailer->slotContents()[1].get(), &second) << "the next free slot";
    // Kept to show later that refusing the third bike does not disturb the one already loaded.
    const Vec3 onSlot = second.transform().position();
    rider->ExitBike();
    Seconds(2);
    // Every slot taken: a third bike is refused and keeps its own physics.
    GameObject& third = SpawnBike(scene(), BikeTemplateNames().front(), {-3, 0, -3}, Quat::identity());
    Frames(2);
    Mount(*third.GetComponent<MotoController>());
    trailer->PutMotoOnTrailer();
    EXPECT_EQ(third.GetComponent<ParentConstraint>(), nullptr);
    EXPECT_LT(Vec3::Distance(second.transform().position(), onSlot), 0.01f);
    EXPECT_LT(TrailerDistance(third.transform().position(), {-3, 0, -3}), 0.5f) << "stayed where it stood";
}

TEST_F(TrailerYard, StandingAloneTheLegEasesDownAtTenPerSecond) {
    // Read from the template because the spawned trailer's own leg has already moved by the time
    // the first frame is over.
    const Vec3 tucked = TemplateLibrary::Get(kTrailerTemplateName).transform().Find("Foot")->localPosition();
    Trailer& fresh = *SpawnTrailer(scene(), {30, 0, 0}, Quat::identity()).GetComponent<Trailer>();
    Frames(1);
    // One frame of 1/60 s at rate 10 covers 10/60, a sixth, of the 0.4 m drop: about 0.067 m.
    // Closing a sixth of the rest each frame leaves next to nothing after a second, well within
    // the 0.005 below.
    EXPECT_NEAR(fresh.foot->localPosition().y, tucked.y - 0.4f * (10.0f / 60.0f), 1e-4f);
    Seconds(1);
    EXPECT_NEAR(fresh.foot->localPosition().y, tucked.y - 0.4f, 0.005f);
}

// Calls the trigger and hitch methods by hand, in the order a real hitching would, with the hitch
// point null. None may crash, show a button or report a hitch.
TEST_F(TrailerYard, WithoutAHitchPointTheTrailerCannotBeHitched) {
    trailer->attachPointTrailer = nullptr;
    Collider& ball = *car->transform().Find("AttachPoint")->gameObject().GetComponent<Collider>();
    trailer->OnTriggerEnter(ball);
    EXPECT_FALSE(hub->buttonAttachTrailer->activeSelf());
    trailer->AttachOnVeh();
    EXPECT_FALSE(trailer->isHitched());
    EXPECT_FALSE(hub->buttonDittachTrailer->activeSelf());
    trailer->DittachOnVeh();
    trailer->OnTriggerExit(ball);
    EXPECT_FALSE(hub->buttonAttachTrailer->activeSelf());
}

TEST_F(TrailerYard, ABallBackedOverTheTongueStaysHitchedAsTheTrailerSnapsOntoIt) {
    // The car backed until its tow ball sits inside the hitch's ball and over the end of the tongue.
    Transform& ball = *car->transform().Find("AttachPoint");
    Transform& hitch = *trailer->attachPointTrailer;
    const Vec3 short_ = hitch.position() - trailer->transform().forward() * 0.44f;
    // Shifts the whole car by the gap between ball and target, so the ball lands exactly 0.44 m
    // behind the hitch point with the car's heading unchanged.
    car->transform().SetPosition(car->transform().position() + (short_ - ball.position()));
    // The attach button depends on the ball's trigger contact, which needs physics frames to be
    // noticed after the jump.
    Frames(20);
    ASSERT_TRUE(hub->buttonAttachTrailer->activeSelf());
    trailer->AttachOnVeh();
    // Time for the trailer to close the 0.44 m and for any trigger exits caused by that move to
    // arrive; those must not undo the hitch.
    Seconds(1);
    EXPECT_TRUE(trailer->isHitched()) << "coming off the tongue is no leaving of the hitch";
    EXPECT_TRUE(hub->buttonDittachTrailer->activeSelf());
    EXPECT_LT(Vec3::Distance(ball.position(), hitch.position()), 0.02f);
}

TEST_F(TrailerYard, TheHubsTrailerButtonsDoNothingWithoutATrailer) {
    scene().Destroy(trailer->gameObject());
    Frames(1);
    ASSERT_EQ(Trailer::instance.get(), nullptr);
    // With the rider on a bike, the missing trailer is what leaves the load button nothing to do.
    // The four calls must simply return, and the bike must not end up pinned.
    Mount(*bike);
    hub->PutMotoInTrailer();
    hub->UnPutMotoInTrailer();
    hub->AttachTrailer();
    hub->DittatchTrailer();
    EXPECT_EQ(bike->gameObject().GetComponent<ParentConstraint>(), nullptr);
}

} // namespace
} // namespace wc::test
