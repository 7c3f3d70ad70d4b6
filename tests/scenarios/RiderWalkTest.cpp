// The rider on foot, driven by the on-screen joystick: speeds, sprint threshold, turning toward the
// stick relative to the camera, ground contact and the "air" flag.
#include <cmath>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Joystick.h"
#include "scenarios/RiderYard.h"

namespace wc::test {
namespace {

// Dropping y before normalizing gives a full-length ground direction even when the camera looks
// down at the rider.
Vec3 Flat(Vec3 v) { return Vec3{v.x, 0, v.z}.normalized(); }

class RiderWalkTest : public RiderYard {
protected:
    void SetUp() override { Build({.bike = false, .car = false}); }
    // Ground speed over one second, after a second to turn and reach it.
    float SpeedWith(Vec2 deflection) {
        stick->Hold(deflection);
        Seconds(1.5);
        const Vec3 a = rider->transform().position();
        // With exactly one second between the two positions, the displacement needs no division to
        // be a speed.
        Seconds(1);
        const Vec3 b = rider->transform().position();
        // Letting go and waiting half a second keeps one case's speed out of the next. His
        // position is not reset, so each case starts where the last one ended.
        stick->Release();
        Seconds(0.5);
        return Vec3{b.x - a.x, 0, b.z - a.z}.magnitude();
    }
};

TEST_F(RiderWalkTest, WalksAtFiveAndSprintsPastSevenTenthsOnOneAxis) {
    struct Case {
        Vec2 stick;
        // The threshold applies to each axis by itself: {0.6, 0.6} is about 0.85 long, yet he
        // walks. Exactly 0.7 still walks, 0.71 sprints, and the sign makes no difference.
        float speed;
    } cases[] = {
        {{0, 0.5f}, 5}, {{0, 0.7f}, 5}, {{0.7f, 0}, 5}, {{0.6f, 0.6f}, 5}, {{0, 0.71f}, 8.5f}, {{-0.71f, 0}, 8.5f}, {{0, -1}, 8.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(SpeedWith(c.stick), c.speed, 0.05f) << c.stick.x << ", " << c.stick.y;
}

TEST_F(RiderWalkTest, TurnsTowardTheStickRelativeToTheCameraAndStaysOnTheGround) {
    for (Vec2 v : {Vec2{1, 0}, Vec2{0, -1}, Vec2{-0.5f, 0.5f}}) {
        stick->Hold(v);
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 120; ++i) {
            // Stepping one frame at a time catches a brief hop or dip that a single reading after
            // two seconds would miss.
            Frames(1);
            lowest = std::fmin(lowest, rider->transform().position().y);
            highest = std::fmax(highest, rider->transform().position().y);
        }
        const Transform& cam = camera->transform();
        // The camera is read after the walk, in the same frame as the rider's heading. For {-0.5,
        // 0.5} the wanted direction is 45 degrees to the left of the view.
        const Vec3 wanted = (Flat(cam.forward()) * v.y + Flat(cam.right()) * v.x).normalized();
        EXPECT_LT(Vec3::Angle(rider->transform().forward(), wanted), 3.0f) << v.x << ", " << v.y;
        EXPECT_NEAR(lowest, 0, 0.03f);
        EXPECT_NEAR(highest, 0, 0.03f);
        EXPECT_TRUE(rider->characterController()->isGrounded());
        // Standing or walking, the capsule keeps a small push into the ground.
        EXPECT_FLOAT_EQ(rider->currentVerticalVelocity(), -9.8f * 0.02f);
        EXPECT_TRUE(rider->riderAnimator()->GetBool("run"));
    }
    stick->Release();
    Seconds(0.2);
    EXPECT_FALSE(rider->riderAnimator()->GetBool("run"));
    // A deflection inside the dead zone neither turns nor moves him.
    const Vec3 before = rider->transform().position();
    const Quat facing = rider->transform().rotation();
    stick->Hold({0.05f, 0.05f});
    Seconds(0.5);
    EXPECT_LT(Vec3::Distance(rider->transform().position(), before), 0.01f);
    EXPECT_LT(Quat::Angle(rider->transform().rotation(), facing), 0.5f);
}

TEST_F(RiderWalkTest, AirShowsOnlyWithNoGroundWithinTwoMetres) {
    Animator* animator = rider->riderAnimator();
    rider->transform().SetPosition({0, 1.5f, 0});
    Frames(2);
    // Being off the ground and being in the "air" state are separate: at 1.5 m the first holds and
    // the second does not.
    EXPECT_FALSE(rider->characterController()->isGrounded());
    EXPECT_FALSE(animator->GetBool("air")) << "ground 1.5 m below is within reach";

    rider->transform().SetPosition({0, 6, 0});
    Frames(2);
    EXPECT_TRUE(animator->GetBool("air"));
    EXPECT_EQ(animator->currentState(), "air");
    // -1 means the flag has not cleared yet. If it stays set for all 120 frames, the value remains
    // -1 and fails the lower bound below.
    float heightWhenCleared = -1;
    for (int i = 0; i < 120 && heightWhenCleared < 0; ++i) {
        Frames(1);
        if (!animator->GetBool("air")) heightWhenCleared = rider->transform().position().y;
    }
    EXPECT_GT(heightWhenCleared, 1.5f);
    EXPECT_LT(heightWhenCleared, 2.1f);
    Seconds(1.5);
    EXPECT_TRUE(rider->characterController()->isGrounded());
    EXPECT_NEAR(rider->transform().position().y, 0, 0.03f);
}

} // namespace
} // namespace wc::test
