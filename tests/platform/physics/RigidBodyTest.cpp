/*
 * Runs rigid bodies through whole physics steps and compares their motion with values worked out
 * by hand or with bounds on where they must end up. Each test makes its bodies through the
 * fixture, sets their state from code, runs Steps, then reads velocity or pose back. Tests that
 * measure one effect first switch off gravity, and angular drag where spin is measured, so that
 * nothing else changes the numbers. Two parameterised suites repeat one body over a table of drags
 * and a table of force modes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

namespace wc {
namespace {

using RigidBodyTest = test::PhysicsFixture;

// Fifty steps of 0.02 s make the second, and the fall is 4.905 m with 1% (about 0.05 m) allowed.
// That is tight enough to tell integrators apart: updating the velocity first and then moving by
// it would fall 9.81 * 0.0004 * 1275 = 5.003 m, and fail.
TEST_F(RigidBodyTest, ABodyDroppedFromRestFallsHalfGTSquaredInOneSecond) {
    GameObject& ball = Ball({0, 100, 0});
    Steps(50);
    const float expected = 0.5f * 9.81f * 1.0f * 1.0f;
    const float fallen = 100 - ball.transform().position().y;
    EXPECT_NEAR(fallen, expected, expected * 0.01f) << "fell " << fallen << " m";
    EXPECT_NEAR(Body(ball).velocity().y, -9.81f, 9.81f * 0.01f);
}

struct DampingCase {
    float drag;
    int steps;
};

class RigidBodyDamping : public test::PhysicsFixture, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(RigidBodyDamping, LinearAndAngularSpeedsDivideByOnePlusDDtEachStep) {
    const DampingCase c = GetParam();
    RigidBody& rb = Body(Ball({0, 10, 0}));
    rb.SetUseGravity(false);
    // Lifts the spin limit so that drag alone can change the angular speed of 10.
    rb.SetMaxAngularVelocity(INFINITY);
    rb.SetDrag(c.drag);
    rb.SetAngularDrag(c.drag);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 10, 0});
    Steps(c.steps);
    const float expected = 10.0f / std::pow(1.0f + c.drag * dt, static_cast<float>(c.steps));
    EXPECT_NEAR(rb.velocity().x, expected, expected * 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, expected, expected * 1e-4f);
}

// The heavy drag tells the division from a plain multiplication by 1 - drag * dt, which would give
// 6 rather than 7.14 after one step. The light drag over fifty steps shows that small errors do
// not add up.
INSTANTIATE_TEST_SUITE_P(Drags, RigidBodyDamping,
                         ::testing::Values(DampingCase{20, 1}, DampingCase{20, 5}, DampingCase{0.1f, 1}, DampingCase{0.1f, 50}));

// An acceleration of 10 over one 0.02 s step gives a spin of 0.2, with mass and inertia left out
// of it. The masses span 0.05 to 1200 kg and the box has three different sides, so an inertia that
// slipped into the sum would show at once.
TEST_F(RigidBodyTest, AnAngularAccelerationIsTheSameWhateverTheMassAndShape) {
    for (float mass : {0.05f, 1.0f, 1200.0f}) {
        GameObject& box = Box({mass, 5, 0}, {0.3f, 2.0f, 4.0f}, mass);
        RigidBody& rb = Body(box);
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0);
        rb.AddTorque({0, 10, 0}, ForceMode::Acceleration);
        Steps(1);
        EXPECT_NEAR(rb.angularVelocity().y, 0.2f, 1e-5f) << "mass " << mass;
        scene().Destroy(box);
    }
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step, 10 units on a 2 kg body
};

class RigidBodyForces : public test::PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(RigidBodyForces, EachModeChangesTheVelocityByItsOwnRule) {
    RigidBody& rb = Body(Box({0, 5, 0}, Vec3::one(), 2));
    rb.SetUseGravity(false);
    rb.AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// For 10 units on 2 kg over 0.02 s: Force divides by mass and multiplies by time (0.1), Impulse
// only divides by mass (5), Acceleration only multiplies by time (0.2), and VelocityChange does
// neither (10).
INSTANTIATE_TEST_SUITE_P(Modes, RigidBodyForces,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f}, ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidBodyTest, RelativeForcesAndTorquesUseTheBodysAxes) {
    GameObject& box = Box({0, 5, 0});
    box.transform().SetRotation(Quat::Euler(0, 90, 0));  // forward is now +x
    RigidBody& rb = Body(box);
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.AddRelativeForce(Vec3::forward(), ForceMode::VelocityChange);
    rb.AddRelativeTorque(Vec3::right() * 2, ForceMode::VelocityChange);  // body x is world -z
    // Read without a step in between, because a VelocityChange must show in the velocities at
    // once.
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, 0, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().z, -2, 1e-5f);
}

TEST_F(RigidBodyTest, AKinematicBodyIsNotMovedByACollisionAndWakesUpMovingWhenSwitchedBack) {
    GameObject& wall = Box({0, 5, 0}, {1, 1, 1}, 50);
    RigidBody& kinematic = Body(wall);
    kinematic.SetKinematic(true);
    const Vec3 pose = wall.transform().position();
    const Quat rotation = wall.transform().rotation();
    RigidBody& ball = Body(Ball({-3, 5, 0}, 0.25f, 5));
    ball.SetUseGravity(false);
    ball.SetVelocity({20, 0, 0});
    // The ball covers 0.4 m a step and has 2.25 m to go before it touches the wall, so it hits in
    // about the sixth step and the rest give the wall time to move if it were going to.
    Steps(20);
    EXPECT_EQ(wall.transform().position(), pose);
    EXPECT_EQ(wall.transform().rotation(), rotation);
    EXPECT_LT(ball.velocity().x, 0.1f) << "the wall stopped the ball";
    // The wall's face is at x = -0.5 and the ball's radius is 0.25, so its centre may not pass
    // -0.75 by more than 1 cm.
    EXPECT_LT(ball.position().x, -0.5f - 0.25f + 0.01f);

    kinematic.SetKinematic(false);
    EXPECT_EQ(wall.transform().position(), pose) << "switching keeps the pose";
    // One step of gravity gives about -0.2 m/s, enough to pass the -0.1 bound below only if the
    // body is awake and falling in the very first step after the switch.
    Steps(1);
    EXPECT_FALSE(kinematic.IsSleeping());
    EXPECT_LT(kinematic.velocity().y, -0.1f);
    EXPECT_LT(wall.transform().position().y, pose.y);
}

TEST_F(RigidBodyTest, AKinematicBodyMovedByCodeSweepsAndPushesWhatItMeets) {
    Ground();
    GameObject& pusher = Box({-2, 0.5f, 0});
    RigidBody& rb = Body(pusher);
    rb.SetKinematic(true);
    RigidBody& crate = Body(Box({0, 0.5f, 0}));
    Steps(10);
    for (int i = 1; i <= 25; ++i) {
        // Each step moves the target 6 cm, so after 25 steps the pusher is at -2 + 1.5 = -0.5 with
        // its front face at x = 0. The crate's rear face starts at -0.5, so the crate must end
        // with its centre near 0.5 or beyond; the test asks for 0.4.
        rb.MovePosition({-2 + 0.06f * i, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, -0.5f, 1e-4f);
    EXPECT_GT(crate.position().x, 0.4f) << "the crate was pushed along";
}

TEST_F(RigidBodyTest, AKinematicBodyLeftAloneSleepsAndAMoveOrATeleportWakesItToPush) {
    Ground();
    GameObject& pusher = Box({-2, 0.5f, 0});
    RigidBody& rb = Body(pusher);
    rb.SetKinematic(true);
    RigidBody& crate = Body(Box({0, 0.5f, 0}));
    // Long enough for both bodies to come to rest; the assertion makes sure that what follows
    // starts from sleep.
    Steps(200);
    ASSERT_TRUE(crate.IsSleeping());
    for (int i = 1; i <= 25; ++i) {
        rb.MovePosition({-2 + 0.06f * i, 0.5f, 0});
        Steps(1);
    }
    EXPECT_GT(crate.position().x, 0.4f) << "the sleeping pusher woke with its move and pushed the crate";

    Steps(200);
    ASSERT_TRUE(crate.IsSleeping());
    const float x = crate.position().x;
    // Two unit boxes with centres 0.8 apart overlap by 0.2, and no velocity or MovePosition is
    // involved. The crate can only get away if the teleport itself wakes the pair.
    pusher.transform().SetPosition({x - 0.8f, 0.5f, 0});
    Steps(10);
    EXPECT_GT(crate.position().x, x + 0.1f) << "set down into the crate, the pusher pushes it out";
}

// Three ways for code to disturb a sleeping body, an impulse, a written velocity and a plain
// force, each checked after a single step. The long runs between them let the box land and fall
// asleep again, and the assertions keep a body that is still awake from passing by accident.
TEST_F(RigidBodyTest, SleepingNeverSwallowsAForceOrAVelocityWrittenByCode) {
    Ground();
    RigidBody& rb = Body(Box({0, 0.5f, 0}));
    Steps(200);
    ASSERT_TRUE(rb.IsSleeping());
    rb.AddForce({0, 5, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(rb.position().y, 0.55f);

    Steps(300);
    ASSERT_TRUE(rb.IsSleeping());
    rb.SetVelocity({2, 0, 0});
    Steps(1);
    // At 2 m/s one step covers 0.04 m; half of that is asked for, which leaves room for friction
    // with the ground.
    EXPECT_GT(rb.position().x, 0.02f);

    Steps(300);
    ASSERT_TRUE(rb.IsSleeping());
    const float x = rb.position().x;
    rb.AddForce({200, 0, 0});
    Steps(1);
    EXPECT_GT(rb.position().x, x);
}

TEST_F(RigidBodyTest, FrozenRotationAxesStayStillUntilTheConstraintsAreCleared) {
    RigidBody& rb = Body(Box({0, 5, 0}));
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetConstraints(RigidBodyConstraints::FreezeRotationY | RigidBodyConstraints::FreezeRotationZ);
    rb.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb.angularVelocity().x, 3, 1e-4f);
    // Compared exactly, not nearly: a frozen axis must take none of the torque, while the free x
    // axis takes its full 3.
    EXPECT_EQ(rb.angularVelocity().y, 0);
    EXPECT_EQ(rb.angularVelocity().z, 0);
    rb.SetConstraints(RigidBodyConstraints::None);
    rb.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_GT(rb.angularVelocity().y, 2.9f);
}

// A spin of 50 is cut to the default limit by one step. With the limit at infinity 150 must last
// five steps, which also needs angular drag to be off.
TEST_F(RigidBodyTest, TheSpinLimitHoldsUntilItIsLiftedToInfinity) {
    RigidBody& rb = Body(Ball({0, 5, 0}));
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetAngularVelocity({50, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.angularVelocity().magnitude(), RigidBody::kDefaultMaxAngularVelocity, 1e-4f);
    rb.SetMaxAngularVelocity(INFINITY);
    rb.SetAngularVelocity({150, 0, 0});
    Steps(5);
    EXPECT_NEAR(rb.angularVelocity().x, 150, 1e-3f);
}

// The collider is offset by one metre in y, so the computed centre is (0, 1, 0). A centre set by
// code replaces it, and the reset goes back to the collider's. No step is run, so each change must
// be visible at once.
TEST_F(RigidBodyTest, TheCentreOfMassComesFromTheCollidersUntilCodeSetsIt) {
    GameObject& g = scene().CreateGameObject("Body");
    g.transform().SetPosition({0, 5, 0});
    g.AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
    RigidBody& rb = *g.AddComponent<RigidBody>();
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, 1, 0));
    rb.SetCenterOfMass({0, 0, 2});
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, 0, 2));
    EXPECT_NEAR(rb.worldCenterOfMass().z, 2, 1e-5f);
    rb.ResetCenterOfMass();
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, 1, 0));
}

TEST_F(RigidBodyTest, MovingTheCentreOfMassKeepsThePoseAndTheVelocityOfEveryPoint) {
    GameObject& box = Box({0, 5, 0}, {1, 1, 3});
    RigidBody& rb = Body(box);
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetVelocity({1, 0, 0});
    rb.SetAngularVelocity({0, 2, 0});
    Steps(3);
    const Vec3 probe = box.transform().TransformPoint({0, 0, 1.5f});
    const Vec3 before = rb.GetPointVelocity(probe);
    const Vec3 pose = box.transform().position();
    // The body is spinning, so its new centre already moves differently from the old one: with a
    // spin of 2 about y and a shift of 1 along z, the difference is about 2 m/s along x. The
    // linear velocity has to take that up, or each point of the body would jump in speed.
    rb.SetCenterOfMass({0, 0, 1});
    EXPECT_EQ(box.transform().position(), pose);
    const Vec3 after = rb.GetPointVelocity(probe);
    EXPECT_NEAR((after - before).magnitude(), 0, 1e-4f);
    Steps(1);
    // A push through the new centre no longer turns the body.
    const Vec3 spin = rb.angularVelocity();
    rb.AddForceAtPosition({0, 0, 50}, rb.worldCenterOfMass(), ForceMode::Impulse);
    EXPECT_NEAR((rb.angularVelocity() - spin).magnitude(), 0, 1e-4f);
    // The same size of push at the object's origin, now a metre from the centre of mass, has a
    // lever arm and must turn the body.
    rb.AddForceAtPosition({50, 0, 0}, box.transform().position(), ForceMode::Impulse);
    EXPECT_GT((rb.angularVelocity() - spin).magnitude(), 0.1f);
}

TEST_F(RigidBodyTest, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject& ball = Ball({0, 5, 0});
    RigidBody& rb = Body(ball);
    rb.SetUseGravity(false);
    rb.SetVelocity({1, 0, 0});
    Steps(2);
    ball.transform().SetPosition({10, 20, 30});
    Steps(1);
    // The step after the teleport starts from the new position and adds 1 m/s * 0.02 s, so neither
    // the old pose nor a velocity made up from the jump may come through.
    EXPECT_NEAR(ball.transform().position().x, 10 + 0.02f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 20, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST_F(RigidBodyTest, BadValuesAreRefusedWithAMessageAndTheOldValueKept) {
    RigidBody& rb = Body(Ball({0, 5, 0}, 0.5f, 3));
    // Has to exist before the setters run so that it catches their messages.
    LogCapture log;
    rb.SetMass(0);
    rb.SetMass(-2);
    rb.SetDrag(-1);
    EXPECT_EQ(rb.mass(), 3);
    EXPECT_EQ(rb.drag(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mass must be above zero"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "drag cannot be negative"));
}

} // namespace
} // namespace wc
