/*
 * Drives a character controller through a simulated world and checks where it ends up. Rider
 * builds a capsule with a Walker on it, Block adds obstacles without a body of their own, and
 * Steps advances the simulation, during which the Walker turns its walk speed and gravity into one
 * Move. A test can change the walk between steps. Distances follow from a step of 0.02 s: 100
 * steps at 2 m/s make 4 m.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterController.h"

namespace wc {
namespace {

using test::EventLog;

// A rider: feet at the object's position, capsule 1.8 m tall. Walk() moves it the way the rider's
// physics step does: gravity builds up in the air, a small push keeps it on the ground.
class Walker : public Behaviour {
    WC_COMPONENT(Walker)
public:
    Vec3 walk;
    float vertical = 0;
    CharacterController* cc = nullptr;
    void FixedUpdate() override {
        const float dt = Time::deltaTime();
        // isGrounded is read before this step's Move, so it tells how an earlier one ended. On the
        // ground the fall speed restarts at one step's worth, about 0.2 m/s; if it kept building
        // up, walking off an edge would begin at a huge speed.
        vertical -= 9.81f * dt;
        if (cc->isGrounded()) vertical = -9.81f * dt;
        cc->Move(walk * dt + Vec3{0, vertical * dt, 0});
    }
};

class CharacterControllerTest : public test::PhysicsFixture {
protected:
    Walker& Rider(Vec3 at, Vec3 walk) {
        GameObject& g = scene().CreateGameObject("Rider");
        g.transform().SetPosition(at);
        auto* cc = g.AddComponent<CharacterController>();
        cc->SetCenter({0, 0.9f, 0});
        cc->SetHeight(1.8f);
        cc->SetRadius(0.3f);
        auto* w = g.AddComponent<Walker>();
        // Set before the first step, because FixedUpdate relies on it.
        w->cc = cc;
        w->walk = walk;
        return *w;
    }
    GameObject& Block(Vec3 center, Vec3 size, Quat rotation = Quat::identity()) {
        GameObject& g = scene().CreateGameObject("Block");
        g.transform().SetPositionAndRotation(center, rotation);
        g.AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
};

TEST_F(CharacterControllerTest, ItWalksUpAStepOfItsStepOffsetAndStandsOnIt) {
    Ground();
    Block({3, 0.15f, 0}, {2, 0.3f, 4});  // a 0.3 m step from x = 2
    Walker& w = Rider({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(w.cc->stepOffset(), 0.3f);
    Steps(100);  // 4 m
    const Vec3 p = w.transform().position();
    EXPECT_NEAR(p.x, 4, 0.05f);
    EXPECT_NEAR(p.y, 0.3f + w.cc->skinWidth(), 0.01f);
    EXPECT_TRUE(w.cc->isGrounded());
}

TEST_F(CharacterControllerTest, ItStaysGroundedWalkingDownAndUpAThirtyDegreeSlope) {
    const float angle = 30;
    // The ramp is 1 m thick, and half of that measured straight down is 0.5 / cos 30 = 0.58 m. Its
    // centre is lowered by that much below the point 10 m along the slope, so the upper face
    // passes through the origin.
    const float rad = angle * std::numbers::pi_v<float> / 180;
    // A 20 m ramp falling towards +x, its top edge at x = 0, y = 0.
    Block({10 * std::cos(rad), -10 * std::sin(rad) - 0.5f / std::cos(rad), 0}, {20, 1, 6}, Quat::Euler(0, 0, -angle));
    Walker& w = Rider({0.5f, -0.5f * std::tan(rad) + 0.1f, 0}, {3, 0, 0});
    // The rider starts 0.1 m above the ramp and gets time to settle before airborne steps are
    // counted.
    Steps(5);
    int airborne = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        if (!w.cc->isGrounded()) ++airborne;
    }
    EXPECT_EQ(airborne, 0) << "down the slope";
    // The round bottom touches the slope uphill of its lowest point, which lifts the position by
    // 0.3 / cos 30 - 0.3 = 0.046 m.
    EXPECT_NEAR(w.transform().position().y, -std::tan(rad) * w.transform().position().x, 0.1f);
    w.walk = {-3, 0, 0};
    airborne = 0;
    const float x = w.transform().position().x;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        if (!w.cc->isGrounded()) ++airborne;
    }
    EXPECT_EQ(airborne, 0) << "and back up";
    EXPECT_NEAR(w.transform().position().x, x - 6, 0.1f);
}

TEST_F(CharacterControllerTest, ASlopeSteeperThanTheLimitIsNotClimbed) {
    Ground();
    Block({5, 0, 0}, {4, 1, 6}, Quat::Euler(0, 0, 60));  // rises at 60 degrees from x = 3.5 or so
    Walker& w = Rider({0, 0, 0}, {2, 0, 0});
    Steps(200);
    // The slope's face meets the ground at x = 4.42; a step's height up it lies 0.17 m further.
    EXPECT_LT(w.transform().position().y, 0.35f) << "no higher than a step";
    EXPECT_LT(w.transform().position().x, 4.6f - 0.3f);
}

TEST_F(CharacterControllerTest, ItDoesNotPassThroughAWallAtTenMetresASecond) {
    Ground();
    // The near face is at x = 4.95. At 10 m/s a step covers 0.2 m, twice the wall's thickness, so
    // testing only the end position of a move could miss it.
    Block({5, 1, 0}, {0.1f, 2, 6});
    Walker& w = Rider({0, 0, 0}, {10, 0, 0});
    Steps(100);
    EXPECT_LT(w.transform().position().x, 4.95f - 0.3f + 0.001f);
    EXPECT_GT(w.transform().position().x, 4.95f - 0.3f - 0.05f) << "it reached the wall";
    EXPECT_TRUE(HasFlag(w.cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_NEAR(w.cc->velocity().x, 0, 0.1f);
}

TEST_F(CharacterControllerTest, ADisabledCapsuleDoesNotMoveAndIsNotHit) {
    Ground();
    Walker& w = Rider({0, 0, 0}, {2, 0, 0});
    Steps(5);
    w.cc->SetEnabled(false);
    const Vec3 p = w.transform().position();
    EXPECT_EQ(w.cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(w.transform().position(), p);
    // The ray ends at y = 0.5, above the ground, so only the capsule could stop it.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down(), 4.5f, ~(1 << 31) & ~0));
    w.cc->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(p + Vec3{0, 5, 0}, Vec3::down(), 4.5f));
}

TEST_F(CharacterControllerTest, TriggersAndBodiesMeetTheCapsule) {
    Ground();
    GameObject& zone = Block({3, 1, 0}, {1, 2, 2});
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneLog = zone.AddComponent<EventLog>();
    GameObject& ball = Ball({6, 0.25f, 0}, 0.25f);
    auto* ballLog = ball.AddComponent<EventLog>();
    Walker& w = Rider({0, 0, 0}, {2, 0, 0});
    Steps(200);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->exits, 1);
    EXPECT_GE(ballLog->collisions, 1) << "the rider walks up to the ball and touches it";
    EXPECT_EQ(ballLog->last.collider->typeName(), "CharacterController");
    // When they touch, the centres are about 0.3 + 0.25 = 0.55 m apart.
    EXPECT_LT(w.transform().position().x, ball.transform().position().x - 0.5f) << "without walking through it";
}

} // namespace
} // namespace wc
