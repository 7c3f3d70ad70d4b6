/*
 * Exercises a configurable joint by hanging boxes or balls from the world or from a second body,
 * pushing them and checking how far they move. Each test builds its objects, sets motions, limits
 * or drives on the joint Hang returns, advances the world with Steps and compares the resulting
 * pose or velocity with a hand-worked figure. Steps last 0.02 s, so 50 of them make a second.
 * Several tests measure the joint by Gap, which is zero when both anchor points coincide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/ConfigurableJoint.h"

namespace wc {
namespace {

using Motion = ConfigurableJointMotion;

class ConfigurableJointTest : public test::PhysicsFixture {
protected:
    // A 10 kg box hanging from a joint at its centre (to the world, or to `to`).
    ConfigurableJoint& Hang(GameObject& box, RigidBody* to = nullptr) {
        auto* j = box.AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(to);
        return *j;
    }
    static void LockLinear(ConfigurableJoint& j) {
        j.SetXMotion(Motion::Locked);
        j.SetYMotion(Motion::Locked);
        j.SetZMotion(Motion::Locked);
    }
    // Distance between the joint's two anchor points in the world.
    static float Gap(const ConfigurableJoint& j) {
        const Vec3 own = j.transform().TransformPoint(j.anchor());
        // With a connected body the second anchor is in that body's local space and has to be
        // transformed; without one it already is a world point.
        const Vec3 other = j.connectedBody() ? j.connectedBody()->transform().TransformPoint(j.connectedAnchor())
                                             : j.connectedAnchor();
        return Vec3::Distance(own, other);
    }
};

TEST_F(ConfigurableJointTest, ALockedAxisHoldsWithinAMillimetreUnderAThousandNewtons) {
    // The wheel is joined to the chassis in both passes. The flag only decides whether the chassis
    // is kinematic, or free to be dragged along with its own gravity off.
    for (bool toBody : {false, true}) {
        GameObject& chassis = Box({0, 10, 0}, {2, 1, 3}, 150);
        Body(chassis).SetUseGravity(!toBody);
        if (!toBody) Body(chassis).SetKinematic(true);
        GameObject& wheel = Box({0, 9, 1.5f}, {0.3f, 0.6f, 0.6f}, 10);
        ConfigurableJoint& j = Hang(wheel, &Body(chassis));
        LockLinear(j);
        float worst = 0;
        for (int i = 0; i < 100; ++i) {
            // The push is applied again before each step, and the gap is read after each one so
            // that a brief stretch counts too. 1000 N on 10 kg is 100 m/s², which would give an
            // unheld wheel 2 m/s in a single step.
            Body(wheel).AddForce({1000, 0, 0});
            Steps(1);
            worst = std::max(worst, Gap(j));
        }
        RecordProperty(toBody ? "gap_free_chassis_m" : "gap_held_chassis_m", std::to_string(worst));
        EXPECT_LT(worst, 0.001f) << (toBody ? "free chassis" : "held chassis") << ": " << worst << " m";
        // Both objects go before the next pass, which builds its own pair in the same places.
        scene().Destroy(chassis);
        scene().Destroy(wheel);
    }
}

TEST_F(ConfigurableJointTest, ALimitedAxisStaysWithinItsLimit) {
    GameObject& box = Box({0, 10, 0}, Vec3::one(), 10);
    ConfigurableJoint& j = Hang(box);
    LockLinear(j);
    j.SetYMotion(Motion::Limited);
    j.SetLinearLimit({0.05f});
    j.SetAngularXMotion(Motion::Limited);
    j.SetLowAngularXLimit({-20});
    j.SetHighAngularXLimit({30});
    j.SetAngularYMotion(Motion::Locked);
    j.SetAngularZMotion(Motion::Locked);
    // The extremes start from the box's initial pose, height 10 and pitch 0, so they record only
    // movement away from it.
    float lowest = 10, maxAngle = 0, minAngle = 0;
    for (int i = 0; i < 100; ++i) {
        Body(box).AddForce({0, -1000, 0});
        // The torque changes sign halfway, so the box is driven against the high limit for 50
        // steps and then against the low one for 50.
        Body(box).AddTorque({i < 50 ? 300.0f : -300.0f, 0, 0});
        Steps(1);
        lowest = std::min(lowest, box.transform().position().y);
        float pitch = box.transform().eulerAngles().x;
        // Angles past 180 are folded to negative ones, so that a pitch of 340 counts as -20 and
        // can be compared with the low limit.
        if (pitch > 180) pitch -= 360;
        maxAngle = std::max(maxAngle, pitch);
        minAngle = std::min(minAngle, pitch);
    }
    // The two bounds bracket the lower stop at 9.95: the box may overshoot to 9.948 but must get
    // below 9.955, so a joint that never let it move fails as well.
    EXPECT_GT(lowest, 10 - 0.05f - 0.002f);
    EXPECT_LT(lowest, 10 - 0.045f) << "it did travel to the limit";
    EXPECT_NEAR(maxAngle, 30, 1.0f);
    EXPECT_NEAR(minAngle, -20, 1.0f);
}

TEST_F(ConfigurableJointTest, ASoftLimitHoldsAWeightAtTheLimitPlusItsSpringSag) {
    GameObject& box = Box({0, 10, 0}, Vec3::one(), 10);
    ConfigurableJoint& j = Hang(box);
    LockLinear(j);
    j.SetYMotion(Motion::Limited);
    j.SetLinearLimit({0.01f});
    j.SetLinearLimitSpring({6000, 500});
    Steps(200);
    // At rest the limit spring carries the whole weight: 98.1 N / 6000 is 0.01635 m beyond the
    // 0.01 m limit, about 0.0264 m in all.
    const float sag = 0.01f + 10 * 9.81f / 6000;
    EXPECT_NEAR(10 - box.transform().position().y, sag, 0.001f);
}

TEST_F(ConfigurableJointTest, AYDriveSettlesAtTheWeightOverItsSpring) {
    GameObject& box = Box({0, 10, 0}, Vec3::one(), 10);
    ConfigurableJoint& j = Hang(box);
    LockLinear(j);
    j.SetYMotion(Motion::Free);
    // An infinite maximum force leaves the spring uncapped, so it stretches until it balances the
    // weight, at 98.1 / 2000 = 0.049 m.
    j.SetYDrive({2000, 150, INFINITY});
    Steps(250);
    EXPECT_NEAR(10 - box.transform().position().y, 10 * 9.81f / 2000, 0.001f);
}

TEST_F(ConfigurableJointTest, AFiniteMaximumForceCapsTheDrive) {
    GameObject& box = Box({0, 10, 0}, Vec3::one(), 10);
    ConfigurableJoint& j = Hang(box);
    LockLinear(j);
    j.SetYMotion(Motion::Free);
    j.SetYDrive({2000, 150, 50});  // half the weight
    Steps(50);
    // With at most 50 N against 98.1 N, about 48 N is left to pull the box down at 4.8 m/s². That
    // is roughly 2.4 m in the one second simulated, well past the bound.
    EXPECT_GT(10 - box.transform().position().y, 1.0f) << "the capped spring cannot hold 98 N";
}

TEST_F(ConfigurableJointTest, AFreeAngularAxisTurnsFreelyWhileTheOthersHold) {
    GameObject& box = Box({0, 10, 0}, {1, 2, 3}, 10);
    RigidBody& rb = Body(box);
    // Without drag, any loss of spin about x can only come from the joint.
    rb.SetAngularDrag(0);
    ConfigurableJoint& j = Hang(box);
    LockLinear(j);
    j.SetAngularYMotion(Motion::Locked);
    j.SetAngularZMotion(Motion::Locked);
    rb.SetAngularVelocity({5, 0, 0});
    float wobble = 0;
    for (int i = 0; i < 50; ++i) {
        // The torque acts only on the two locked axes. A uniform box of this size has an inertia
        // of about 8.3 about y, so a single unheld step would already add nearly 0.1 rad/s, ten
        // times the allowed wobble.
        rb.AddTorque({0, 40, 40});
        Steps(1);
        wobble = std::max({wobble, std::fabs(rb.angularVelocity().y), std::fabs(rb.angularVelocity().z)});
    }
    EXPECT_NEAR(rb.angularVelocity().x, 5, 1e-2f) << "the joint takes nothing from the spin";
    EXPECT_LT(wobble, 1e-2f) << "while the locked axes hold against the torque";
}

TEST_F(ConfigurableJointTest, DestroyingTheJointFreesBothBodies) {
    GameObject& chassis = Box({0, 10, 0}, {2, 1, 3}, 150);
    GameObject& wheel = Box({0, 9, 1.5f}, {0.3f, 0.6f, 0.6f}, 10);
    ConfigurableJoint& j = Hang(wheel, &Body(chassis));
    LockLinear(j);
    j.SetAngularXMotion(Motion::Locked);
    Body(chassis).SetKinematic(true);
    Steps(20);
    EXPECT_NEAR(wheel.transform().position().y, 9, 0.001f);
    // Only the joint component is destroyed; both objects and their bodies live on and must move
    // independently from here.
    scene().Destroy(j);
    Body(chassis).SetKinematic(false);
    Body(chassis).SetVelocity({3, 0, 0});
    Steps(25);
    // 25 steps are half a second: a free fall of about 1.23 m for the wheel, while the chassis
    // covers 1.5 m at 3 m/s.
    EXPECT_NEAR(wheel.transform().position().y, 9 - 0.5f * 9.81f * 0.5f * 0.5f, 0.02f) << "the wheel falls on its own";
    EXPECT_NEAR(wheel.transform().position().x, 0, 0.01f);
    EXPECT_GT(chassis.transform().position().x, 1.4f) << "and the chassis goes its own way";
}

TEST_F(ConfigurableJointTest, SettingTheAxisRebasesTheJointOnTheCurrentPose) {
    for (bool rebase : {false, true}) {
        GameObject& chassis = Box({0, 10, 0}, {2, 1, 3}, 150);
        Body(chassis).SetKinematic(true);
        GameObject& wheel = Ball({0, 9, 1.5f}, 0.3f, 10);
        ConfigurableJoint& j = Hang(wheel, &Body(chassis));
        LockLinear(j);
        j.SetAngularYMotion(Motion::Locked);
        j.SetAngularZMotion(Motion::Locked);
        Steps(5);
        // Steering: the wheel is turned by writing its rotation, then the axis.
        wheel.transform().SetRotation(Quat::Euler(0, 30, 0));
        // The call matters for its side effect: the joint takes the current relative rotation as
        // its new rest pose, so the locked axes hold the 30 degrees instead of undoing them.
        if (rebase) j.SetAxis(Vec3::right());
        Steps(30);
        // Yaw can read just under 360 for a small negative turn, so the pass without the re-base
        // measures the distance to the nearer of 0 and 360.
        const float yaw = wheel.transform().eulerAngles().y;
        if (rebase) EXPECT_NEAR(yaw, 30, 1.0f);
        else EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 1.0f) << "without the re-base the joint turns it back";
        scene().Destroy(chassis);
        scene().Destroy(wheel);
    }
}

TEST_F(ConfigurableJointTest, MovingTheCentreOfMassKeepsTheAnchorWhereItWas) {
    GameObject& box = Box({0, 10, 0}, {1, 1, 4}, 10);
    ConfigurableJoint& j = Hang(box);
    j.SetAnchor({0, 0, -2});
    LockLinear(j);
    EXPECT_EQ(j.connectedAnchor(), Vec3(0, 10, -2)) << "configured automatically in world space";
    Steps(10);
    // Bullet expresses constraint frames relative to the centre of mass. This moves it from 2 m to
    // 3.5 m away from the anchor, so the joint's frame has to be rebuilt or it would hold a point
    // 1.5 m off.
    Body(box).SetCenterOfMass({0, 0, 1.5f});
    // The angular axes were not locked, so the box is free to swing about its end while the anchor
    // must stay put.
    Steps(60);
    EXPECT_LT(Gap(j), 0.001f);
}

} // namespace
} // namespace wc
