/*
 * Checks scene queries, layer rules and gravity against positions worked out by hand. The ray,
 * sphere cast and overlap tests never advance the world: they query straight after placing
 * objects, so a query has to see transforms, layers and trigger flags as they stand at the call.
 * Only the tests on ignored layers and gravity run steps. Global settings changed on the way are
 * undone by the fixture's reset.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"

namespace wc {
namespace {

using PhysicsTest = test::PhysicsFixture;

TEST_F(PhysicsTest, ARayCastFromFiveMetresAboveABoxFaceReportsTheExactDistance) {
    GameObject& box = Box({0.3f, 2, -0.7f}, {2, 1, 3}, 4);  // top face at y = 2.5
    Body(box).SetKinematic(true);
    // The box spans x from -0.7 to 1.3, so the three rays meet the top face near its middle and
    // towards both ends. A flat face has to give the same distance at each of them.
    for (float x : {0.3f, -0.55f, 1.2f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 7.5f, -0.2f}, Vec3::down(), hit));
        EXPECT_NEAR(hit.distance, 5.0f, 1e-4f) << "at x = " << x;
        EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        EXPECT_EQ(hit.collider, box.GetComponent<BoxCollider>());
        EXPECT_EQ(hit.transform, &box.transform());
        EXPECT_EQ(hit.rigidbody, &Body(box));
    }
    EXPECT_FALSE(Physics::Raycast({0.3f, 7.5f, -0.2f}, Vec3::down(), 4.99f)) << "the face lies past maxDistance";
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderDoesNotHitIt) {
    Ground();
    GameObject& wheel = Ball({0, 0.3f, 0}, 0.3f);
    Body(wheel).SetKinematic(true);
    RaycastHit hit;
    // The ray starts at the wheel's centre, 0.3 m above the ground, and its reach of 0.31 m gets
    // just past the surface. An answer naming the wheel would mean the collider around the origin
    // was counted.
    ASSERT_TRUE(Physics::Raycast({0, 0.3f, 0}, Vec3::down(), hit, 0.31f));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 0.3f, 1e-4f);
}

// A yes/no ray stops at the first hit it accepts, so what it turns away on the way must not end it.
TEST_F(PhysicsTest, AYesNoRayHitsExactlyWhereTheNearestHitRayDoes) {
    Body(Ball({0, 0, 0}, 0.5f)).SetKinematic(true);  // holds every ray's origin
    GameObject& trigger = scene().CreateGameObject("Trigger");
    trigger.transform().SetPosition({0, 0, 2});
    trigger.AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& hidden = Box({0, 0, 4});
    Body(hidden).SetKinematic(true);
    // Its near face at z = 3.5 lies in front of the wall, but the default raycast mask leaves this
    // layer out.
    hidden.layer = Physics::kIgnoreRaycastLayer;
    Body(Box({0, 0, 8}, {4, 4, 1})).SetKinematic(true);  // near face at z = 7.5
    struct Case {
        float length;
        QueryTriggerInteraction triggers;
        bool hits;
    } cases[] = {
        {5.0f, QueryTriggerInteraction::Ignore, false},   // only what the ray turns away lies in reach
        {7.49f, QueryTriggerInteraction::Ignore, false},  // the wall just out of reach
        {7.51f, QueryTriggerInteraction::Ignore, true},
        {INFINITY, QueryTriggerInteraction::Ignore, true},
        {2.0f, QueryTriggerInteraction::Collide, true},   // the trigger, when triggers count
    };
    // Both overloads get identical arguments and must agree. The lengths 7.49 and 7.51 straddle
    // the wall's face at 7.5, so a ray ended early by the trigger or the hidden box shows up as a
    // wrong answer at 7.51.
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, c.length, Physics::DefaultRaycastLayers, c.triggers),
                  c.hits)
            << "nearest, length " << c.length;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, Vec3::forward(), c.length, Physics::DefaultRaycastLayers, c.triggers), c.hits)
            << "yes/no, length " << c.length;
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::back(), INFINITY)) << "only the ball holding the origin lies behind";
}

TEST_F(PhysicsTest, LayerMasksChooseWhatAQuerySees) {
    GameObject& near = Box({0, 0, 3});
    GameObject& far = Box({0, 0, 6});
    Body(near).SetKinematic(true);
    Body(far).SetKinematic(true);
    near.layer = 8;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.transform, &near.transform());
    // The inverted mask clears bit 8 alone, so the nearer box drops out and the ray goes on to the
    // one behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, INFINITY, ~(1 << 8)));
    EXPECT_EQ(hit.transform, &far.transform());
    near.layer = Physics::kIgnoreRaycastLayer;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.transform, &far.transform()) << "default queries skip the ignore-raycast layer";
    // The layer is skipped only by default: a mask that names it finds the near box again.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), INFINITY, 1 << Physics::kIgnoreRaycastLayer));
}

TEST_F(PhysicsTest, ASphereCastStopsAtTheFirstWall) {
    GameObject& first = scene().CreateGameObject("First");
    first.transform().SetPosition({5, 0, 0});
    first.AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
    GameObject& second = scene().CreateGameObject("Second");
    second.transform().SetPosition({10, 0, 0});
    second.AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, Vec3::right(), hit, 20));
    EXPECT_EQ(hit.transform, &first.transform());
    // The distance is how far the sphere's centre travels, not how far away the wall is: the face
    // is at 4.9 and the 0.3 radius touches it at 4.6. The hit point lies on the face itself.
    EXPECT_NEAR(hit.distance, 5 - 0.1f - 0.3f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // 4.5 m of travel ends 0.1 m before contact.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.3f, Vec3::right(), hit, 4.5f));
}

TEST_F(PhysicsTest, ASphereCastIgnoresWhatItStartsInside) {
    GameObject& bike = Box({0, 0, 0}, {1, 1, 2});
    Body(bike).SetKinematic(true);
    GameObject& wall = Box({0, 0, -6}, {4, 4, 0.2f});
    Body(wall).SetKinematic(true);
    RaycastHit hit;
    // The sphere starts wholly within the bike's box and has to leave it without a hit. It meets
    // the wall's face at z = -5.9 after 5.6 m, within the 10 m allowed.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, Vec3::back(), hit, 10));
    EXPECT_EQ(hit.transform, &wall.transform());
}

TEST_F(PhysicsTest, AnOverlapSphereFindsATriggerAndSkipsItWhenTriggersAreExcluded) {
    GameObject& zone = scene().CreateGameObject("Zone");
    zone.transform().SetPosition({0, 1.4f, 0});
    auto* trigger = zone.AddComponent<BoxCollider>();
    trigger->SetSize({2, 2, 2});
    trigger->SetIsTrigger(true);
    GameObject& solid = Box({3, 1.4f, 0});
    Body(solid).SetKinematic(true);

    // The sphere covers x from 0 to 1, inside the zone, while the solid box begins at 2.5; the
    // trigger is the only candidate.
    auto found = Physics::OverlapSphere({0.5f, 1.4f, 0}, 0.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], trigger);
    EXPECT_TRUE(Physics::OverlapSphere({0.5f, 1.4f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    // This changes what a query does when it names no trigger rule; an explicit Collide still
    // finds the trigger.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_TRUE(Physics::OverlapSphere({0.5f, 1.4f, 0}, 0.5f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 1.4f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Collide).size(), 1u);
    // Both, in creation order, when the sphere reaches the solid box too.
    auto both = Physics::OverlapSphere({1.5f, 1.4f, 0}, 1.2f, Physics::AllLayers, QueryTriggerInteraction::Collide);
    // Radius 1.2 about x = 1.5 reaches from 0.3 to 2.7, overlapping the zone that ends at 1 and
    // the box that starts at 2.5.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], trigger);
    EXPECT_EQ(both[1], solid.GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, IgnoredLayerPairsStopCollidingAndStartAgain) {
    GameObject& ground = Ground();
    ground.layer = 9;
    GameObject& ball = Ball({0, 2, 0});
    ball.layer = 8;
    Physics::IgnoreLayerCollision(8, 9);
    // The pair has no order: set as 8 and 9, it reads back as 9 and 8.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // In 0.8 s a free ball drops about 3.1 m, which takes its centre from 2 to below the slab's
    // top.
    Steps(40);
    EXPECT_LT(ball.transform().position().y, 0) << "fell through the ignored ground";
    Physics::IgnoreLayerCollision(8, 9, false);
    ball.transform().SetPosition({0, 2, 0});
    // The ball still carries its falling speed, close to 8 m/s, so moving it back is not enough to
    // repeat the drop from rest.
    Body(ball).SetVelocity(Vec3::zero());
    Steps(100);
    // It comes to rest with its centre one radius above the ground.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, LayerNamesMakeMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Moto"));
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Player"));
    EXPECT_EQ(LayerMask::GetMask({"Moto", "Player"}), (1 << 8) | (1 << 9));
    LogCapture log;
    // An unknown name adds no bit and logs a warning, while the known names still count. The
    // capture has to exist before this call to hear it.
    EXPECT_EQ(LayerMask::GetMask({"Moto", "Nothing"}), 1 << 8);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nothing"));
    // A name can belong to one layer only, and \"Moto\" is already on 8. The next call fails for
    // its index: a 32-bit mask has room for layers 0 to 31.
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Moto"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_EQ(LayerMask::LayerToName(9), "Player");
}

TEST_F(PhysicsTest, GravityIsSharedAndChangesTakeEffectInTheNextStep) {
    RigidBody& rb = Body(Ball({0, 50, 0}));
    Physics::SetGravity({0, -1, 0});
    Steps(1);
    // One step of 0.02 s at 1 m/s² adds 0.02 m/s. With gravity off for this body, the second step
    // must leave the speed as it is.
    EXPECT_NEAR(rb.velocity().y, -0.02f, 1e-5f);
    rb.SetUseGravity(false);
    Steps(1);
    EXPECT_NEAR(rb.velocity().y, -0.02f, 1e-5f);
}

} // namespace
} // namespace wc
