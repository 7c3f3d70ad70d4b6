// Falls: the ridden bike's own crash check throws the rider off as a ragdoll with the bike's
// momentum; he stands up after 3 s where the hips lie, and every fourth fall waits for the advert.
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
#include "scenarios/RiderYard.h"

namespace wc::test {
namespace {

class RiderRagdollTest : public RiderYard {
protected:
    void SetUp() override { Build({.car = false, .wall = true}); }
    Transform& hips() { return *rider->riderAnimator()->GetBoneTransform(HumanBone::Hips); }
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
    bike->rb->SetKinematic(false);  // parked until now
    bike->rb->SetVelocity(heading * crashSpeed);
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
    EXPECT_GT(Vec3::Dot(hips().position() - start, heading), 0.8f) << "thrown on with the bike's speed";
    Seconds(2.3);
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
    EXPECT_LT((Vec3{at.x - lying.x, 0, at.z - lying.z}.magnitude()), 0.3f);
    const Vec3 e = rider->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 0.01f);
    EXPECT_NEAR(e.z, 0, 0.01f);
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
    for (int i = 0; i < 60 * 15 && !rider->isRagdolled(); ++i) Frames(1);
    Release(hub->forward.get());
    ASSERT_TRUE(rider->isRagdolled()) << "the bike never reached the wall 25 m ahead";
    Seconds(0.5);
    EXPECT_GT(hips().position().z, bike->transform().position().z) << "he flies on past the stopped bike";
}

TEST_F(RiderRagdollTest, TheFourthFallWaitsForTheAdvertsReward) {
    for (int fall = 1; fall <= 4; ++fall) {
        rider->ActiveRagdollOnColision();
        Seconds(3.2);
        EXPECT_EQ(rider->isRagdolled(), fall == 4) << "fall " << fall;
        if (fall < 4) {
            EXPECT_EQ(rider->fallCount(), fall);
        }
    }
    EXPECT_EQ(rider->fallCount(), 0) << "the count starts again after the advert";
    EXPECT_FALSE(hub->ragdolled->activeSelf());
    Seconds(5);
    EXPECT_TRUE(rider->isRagdolled()) << "still waiting for the reward";
    // With no advert layer in the scene, the test plays the reward: "Ragdolled" stands him up.
    rider->DisableRagdoll();
    EXPECT_FALSE(rider->isRagdolled());
    Seconds(1);
    EXPECT_NEAR(rider->transform().position().y, 0, 0.1f);
}

TEST_F(RiderRagdollTest, AFourthFallWithNoAdvertAtAllStillEndsOnItsOwn) {
    for (int fall = 1; fall <= 3; ++fall) {
        rider->ActiveRagdollOnColision();
        Seconds(3.2);
    }
    rider->ActiveRagdollOnColision();
    Seconds(15);
    EXPECT_TRUE(rider->isRagdolled());
    Seconds(10);
    EXPECT_FALSE(rider->isRagdolled()) << "a missing advert never leaves him on the ground for good";
}

} // namespace
} // namespace wc::test
