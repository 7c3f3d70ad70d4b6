// Falls: the crash call from the ridden bike throws the rider off as a ragdoll with the bike's
// momentum; he stands up after 3 s where the hips lie, and every fourth fall waits for the advert
// when the scene has one.
#include <cmath>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Graphic.h"
#include "content/AdvertLayer.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdPanel.h"
#include "scenarios/RiderYard.h"
#include "support/Thumb.h"

namespace wc::test {
namespace {

// Drops the rider as a ragdoll and checks when and where he gets up again. The first two tests
// cause the fall through the bike, by a sudden change of velocity and by a wall; the others call
// the ragdoll directly and count falls. In those, Adverts puts an advert layer in the scene over a
// network set up here, with a fill rate of 1 or 0 so that an advert surely comes or surely
// doesn't. The spans of time are chosen to land just before or just after each deadline.
AdNetworkSettings Network(double latency, float fill) {
    AdNetworkSettings s;
    s.latencySeconds = latency;
    s.fillRate = fill;
    return s;
}

class RiderRagdollTest : public RiderYard {
protected:
    void SetUp() override { Build({.car = false, .wall = true}); }
    Transform& hips() { return *rider->riderAnimator()->GetBoneTransform(HumanBone::Hips); }
    // The game scene's advert layer over a network that answers as given.
    void Adverts(AdNetworkSettings network) {
        // The layer is built and the network set before the first fall, with a second for both to
        // start up.
        BuildAdvertLayer(scene());
        AdNetwork::Configure(network);
        PlaySeconds(1);
    }
};

TEST_F(RiderRagdollTest, ACrashThrowsHimWithTheBikesMomentumAndHeStandsUpWhereTheHipsLie) {
    Frames(2);
    rider->EnterBike();
    Seconds(1.5);
    ASSERT_TRUE(rider->inMoto);
    hub->ToggleEngineButton();
    Seconds(2);
    ASSERT_TRUE(bike->statusEngine);
    // Riding at 8 m/s: the sudden change of velocity is a crash to the bike, which throws the rider.
    const Vec3 heading = bike->transform().forward();
    const float crashSpeed = 8;
    const Vec3 start = hips().position();
    // A kinematic body isn't moved by its velocity, so the bike must be made dynamic before the
    // speed is set.
    bike->rb->SetKinematic(false);  // parked until now
    bike->rb->SetVelocity(heading * crashSpeed);
    // One frame is enough: the bike sees its speed go from 0 to 8 m/s between two steps and takes
    // the jump for a crash.
    Frames(1);
    ASSERT_TRUE(rider->isRagdolled()) << "the bike's crash check never threw him";
    EXPECT_FALSE(rider->inMoto);
    EXPECT_FALSE(bike->inMoto);
    EXPECT_EQ(hub->motoController.get(), nullptr);
    EXPECT_TRUE(hub->ragdolled->activeSelf());
    EXPECT_EQ(camera->target.get(), &rider->transform());
    EXPECT_FALSE(rider->riderAnimator()->enabled());
    EXPECT_EQ(rider->transform().parent(), nullptr);

    // The bike stops dead under him; his body carries on forward over it.
    Seconds(0.4);
    // Only the way along the heading counts. Flying free he would cover 3.2 m in 0.4 s, so 0.8 m
    // leaves room for knocks against the bike.
    EXPECT_GT(Vec3::Dot(hips().position() - start, heading), 0.8f) << "thrown on with the bike's speed";
    // With the first frame and the 0.4 s this makes about 2.7 s since the fall, still short of the
    // 3 s at which he rises.
    Seconds(2.3);
    // Kept before he gets up, because the place where he stands is compared with where the hips
    // lay.
    const Vec3 lying = hips().position();
    EXPECT_LT(lying.y, 0.6f) << "down on the ground";
    EXPECT_TRUE(rider->isRagdolled());

    Seconds(0.4);  // 3 s after the fall
    EXPECT_FALSE(rider->isRagdolled());
    EXPECT_FALSE(hub->ragdolled->activeSelf());
    EXPECT_EQ(rider->motoIn.get(), nullptr);
    EXPECT_TRUE(bike->enabled());
    EXPECT_TRUE(rider->characterController()->enabled());
    const Vec3 at = rider->transform().position();
    // Height is left out: the hips lie above the ground, while his origin is at his feet.
    EXPECT_LT((Vec3{at.x - lying.x, 0, at.z - lying.z}.magnitude()), 0.3f);
    const Vec3 e = rider->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 0.01f);
    EXPECT_NEAR(e.z, 0, 0.01f);
    // Each limb's body has to be kinematic again, or physics would go on pulling at the bones the
    // animator now poses.
    for (const RigidBody* body : rider->gameObject().GetComponentsInChildren<RigidBody>(true))
        EXPECT_TRUE(body->isKinematic());
    Seconds(1);
    EXPECT_TRUE(rider->characterController()->isGrounded());
    EXPECT_NEAR(rider->transform().position().y, 0, 0.05f);
}

TEST_F(RiderRagdollTest, RidingIntoAWallThrowsHimOverIt) {
    Frames(2);
    rider->EnterBike();
    Seconds(1.5);
    hub->ToggleEngineButton();
    Seconds(2);
    Press(hub->forward.get());
    // Stops at the crash or after 15 s of throttle, so a bike that never gets there fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 60 * 15 && !rider->isRagdolled(); ++i) Frames(1);
    Release(hub->forward.get());
    ASSERT_TRUE(rider->isRagdolled()) << "the bike never reached the wall 25 m ahead";
    Seconds(0.5);
    // The bike rides along +z, so a larger z means he is further on than the bike.
    EXPECT_GT(hips().position().z, bike->transform().position().z) << "he flies on past the stopped bike";
}

TEST_F(RiderRagdollTest, TheFourthFallWaitsForTheAdvertThenStandsUpWhenItCloses) {
    Adverts(Network(0.5, 1));
    for (int fall = 1; fall <= 4; ++fall) {
        rider->ActiveRagdollOnColision();
        // 3.2 s is just past the usual 3 s on the ground: after falls one to three he is up, after
        // the fourth he still lies there.
        PlaySeconds(3.2);
        EXPECT_EQ(rider->isRagdolled(), fall == 4) << "fall " << fall;
    }
    // The count is back at 0 while he is still down, so it doesn't wait for him to rise.
    EXPECT_EQ(rider->fallCount(), 0) << "the count starts again after the advert";
    // The HUD's fall display goes off before he gets up, so it can't be used to tell whether he is
    // still a ragdoll.
    EXPECT_FALSE(hub->ragdolled->activeSelf());
    PlaySeconds(1);
    ASSERT_TRUE(AdPanel::anyOpen()) << "the interstitial came in 0.5 s";
    // Far longer than an ordinary fall lasts, to show that time alone doesn't end this one.
    PlaySeconds(5);
    EXPECT_TRUE(rider->isRagdolled()) << "still waiting for the advert to close";
    Tap(*scene().Find("InterstitialAd/Card/Close"));
    EXPECT_FALSE(AdPanel::anyOpen());
    PlaySeconds(0.1);
    EXPECT_FALSE(rider->isRagdolled()) << "up 0.2 s after the close";
    PlaySeconds(1);
    EXPECT_NEAR(rider->transform().position().y, 0, 0.1f);
}

TEST_F(RiderRagdollTest, AFourthFallWithNoAdvertToShowStandsUpAtTheTimeOut) {
    Adverts(Network(0.5, 0));
    for (int fall = 1; fall <= 4; ++fall) {
        rider->ActiveRagdollOnColision();
        PlaySeconds(3.2);
    }
    // The wait for an advert begins 3 s into the fall. After 3.2 + 14.5 = 17.7 s it has run for
    // 14.7 s, just inside the 15 s limit; one more second takes it to 15.7 s and past it.
    PlaySeconds(14.5);
    EXPECT_TRUE(rider->isRagdolled()) << "the load may still come within 15 s";
    PlaySeconds(1);
    EXPECT_FALSE(rider->isRagdolled()) << "no advert came: he gets up rather than lie there for good";
}

TEST_F(RiderRagdollTest, WithoutAnAdvertLayerTheFourthFallEndsLikeTheOthers) {
    // Adverts is never called here, so the scene has no layer to ask and the fourth fall keeps to
    // the ordinary 3 s.
    for (int fall = 1; fall <= 4; ++fall) {
        rider->ActiveRagdollOnColision();
        PlaySeconds(3.2);
        EXPECT_FALSE(rider->isRagdolled()) << "fall " << fall;
    }
}

} // namespace
} // namespace wc::test
