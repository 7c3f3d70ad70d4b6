/*
 * Runs short simulations of colliders with and without bodies and checks the outcome against
 * numbers worked out by hand. The usual course is to build objects, let Steps advance the world,
 * then read positions, velocities, ray hits or what an EventLog has counted. A collider without a
 * RigidBody stands still as scenery, yet an EventLog on it hears contacts just as one on a body
 * does. The ground's top is at y = 0, and a step lasts 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace wc {
namespace {

using test::EventLog;
using ColliderTest = test::PhysicsFixture;

TEST_F(ColliderTest, ATriggerReportsOneEnterStaysWhileInsideAndOneExit) {
    GameObject& zone = scene().CreateGameObject("Zone");
    auto* trigger = zone.AddComponent<BoxCollider>();
    trigger->SetSize({2, 2, 2});
    trigger->SetIsTrigger(true);
    auto* zoneLog = zone.AddComponent<EventLog>();
    GameObject& ball = Ball({-3, 0, 0}, 0.25f);
    auto* ballLog = ball.AddComponent<EventLog>();
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({5, 0, 0});
    // 6 m at 5 m/s: through the 2.5 m the ball overlaps the zone and out again.
    Steps(60);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->exits, 1);
    // The ball overlaps from x = -1.25 to 1.25, which is 0.5 s or 25 steps; the margin of 2 covers
    // the first and last step.
    EXPECT_NEAR(zoneLog->stays, 2.5f / (5 * dt), 2);
    EXPECT_EQ(zoneLog->lastOther, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(ballLog->enters, 1) << "the body's side hears it too";
    EXPECT_EQ(ballLog->exits, 1);
    EXPECT_EQ(ballLog->collisions, 0) << "triggers never collide";
    EXPECT_NEAR(Body(ball).velocity().x, 5, 1e-4f) << "and never push";
}

TEST_F(ColliderTest, ATriggerWhoseColliderGoesAwayReportsTheExit) {
    GameObject& zone = scene().CreateGameObject("Zone");
    zone.AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone.AddComponent<EventLog>();
    GameObject& ball = Ball({0, 0, 0}, 0.25f);
    Body(ball).SetUseGravity(false);
    Steps(2);
    ASSERT_EQ(log->enters, 1);
    // The ball does not move out; it ceases to take part, so the exit cannot come from a change of
    // position.
    ball.SetActive(false);
    Steps(1);
    EXPECT_EQ(log->exits, 1);
}

TEST_F(ColliderTest, ACollisionEnterCarriesTheImpactSpeedOnce) {
    GameObject& ground = Ground();
    auto* groundLog = ground.AddComponent<EventLog>();
    GameObject& ball = Ball({0, 5.5f, 0});  // bottom 5 m above the ground
    auto* log = ball.AddComponent<EventLog>();
    Steps(150);
    ASSERT_EQ(log->collisions, 1);
    // A fall of 5 m ends at 9.9 m/s; the 2 % below allows for the fall being added up in whole
    // steps.
    const float impact = std::sqrt(2 * 9.81f * 5);
    EXPECT_NEAR(log->last.relativeVelocity.magnitude(), impact, impact * 0.02f);
    // Relative velocity is the other side's minus the receiver's: 0 - (-9.9) = 9.9 upwards.
    EXPECT_GT(log->last.relativeVelocity.y, 0) << "the ground comes up at the ball";
    EXPECT_EQ(log->last.gameObject, &ground);
    EXPECT_EQ(log->last.rigidbody, nullptr);
    ASSERT_FALSE(log->last.contacts.empty());
    EXPECT_NEAR(log->last.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_GT(log->last.impulse.y, 0);
    EXPECT_EQ(groundLog->collisions, 1);
    // The ground has no body of its own, so the ball's log holds null there while the ground's log
    // names the ball's body.
    EXPECT_EQ(groundLog->last.rigidbody, &Body(ball));
}

TEST_F(ColliderTest, EachShapeRestsOnTheGroundOnItsOwnGeometry) {
    Ground();
    std::vector<std::pair<GameObject*, float>> shapes;  // and the height each comes to rest at
    GameObject& box = scene().CreateGameObject("Box");
    box.AddComponent<BoxCollider>()->SetSize({1, 0.6f, 2});
    shapes.push_back({&box, 0.3f});
    GameObject& ball = scene().CreateGameObject("Ball");
    ball.AddComponent<SphereCollider>()->SetRadius(0.35f);
    shapes.push_back({&ball, 0.35f});
    // Lying along x or z, a capsule rests at its radius; standing along y it would rest at half
    // its height, 0.75.
    for (int axis : {0, 2}) {
        GameObject& capsule = scene().CreateGameObject("Capsule");
        auto* c = capsule.AddComponent<CapsuleCollider>();
        c->SetRadius(0.25f);
        c->SetHeight(1.5f);
        c->SetDirection(axis);
        shapes.push_back({&capsule, 0.25f});
    }
    GameObject& scaled = scene().CreateGameObject("Scaled");
    scaled.transform().SetLocalScale({2, 2, 2});
    scaled.AddComponent<SphereCollider>()->SetRadius(0.2f);
    shapes.push_back({&scaled, 0.4f});
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i].first->transform().SetPosition({static_cast<float>(i) * 3, 1.5f, 0});
        shapes[i].first->AddComponent<RigidBody>();
    }
    Steps(150);
    for (auto [g, rest] : shapes) EXPECT_NEAR(g->transform().position().y, rest, 0.01f) << g->name;
}

TEST_F(ColliderTest, ChildCollidersFormOneBodyAndItsObjectHearsTheirCollisions) {
    Ground();
    GameObject& root = scene().CreateGameObject("Bike");
    root.transform().SetPosition({0, 1, 0});
    auto* rootLog = root.AddComponent<EventLog>();
    // The wheel at z = -1 is created first, which makes the front one child 1 below.
    for (float z : {-1.0f, 1.0f}) {
        GameObject& wheel = scene().CreateGameObject("Wheel", &root.transform());
        wheel.transform().SetLocalPosition({0, -0.6f, z});
        wheel.AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    auto* frontLog = root.transform().GetChild(1)->gameObject().AddComponent<EventLog>();
    RigidBody& rb = *root.AddComponent<RigidBody>();
    rb.SetMass(100);
    EXPECT_NEAR(rb.centerOfMass().y, -0.6f, 1e-5f);
    EXPECT_NEAR(rb.centerOfMass().z, 0, 1e-5f);
    Steps(100);
    EXPECT_EQ(rootLog->collisions, 2) << "one per wheel";
    EXPECT_EQ(frontLog->collisions, 1);
    EXPECT_EQ(frontLog->last.contacts[0].thisCollider, root.transform().GetChild(1)->gameObject().GetComponent<Collider>());
    EXPECT_NEAR(root.transform().position().y, 1.0f, 0.02f) << "rests on both wheels";
    EXPECT_LT(Quat::Angle(root.transform().rotation(), Quat::identity()), 1.0f);
    EXPECT_EQ(root.transform().GetChild(0)->gameObject().GetComponent<Collider>()->attachedRigidbody(), &rb);
}

TEST_F(ColliderTest, APartWithABodyOfItsOwnKeepsItsContactsFromTheBodyAbove) {
    // A bike's wheel landing after a wheelie is not the chassis hitting something.
    Ground();
    GameObject& root = Box({0, 3, 0}, {1, 0.2f, 2}, 100);
    auto* rootLog = root.AddComponent<EventLog>();
    GameObject& wheel = scene().CreateGameObject("Wheel", &root.transform());
    wheel.transform().SetLocalPosition({3, -1, 0});
    wheel.AddComponent<SphereCollider>()->SetRadius(0.4f);
    // Its own body makes the wheel a separate mover although it stays a child in the hierarchy, so
    // its contacts are reported to it and not to the root.
    wheel.AddComponent<RigidBody>()->SetMass(10);
    auto* wheelLog = wheel.AddComponent<EventLog>();
    // The wheel's bottom starts at 3 - 1 - 0.4 = 1.6 m, a fall of 0.57 s or about 29 steps; the
    // root box's starts at 2.9 m, about 38 steps. 32 falls between the two.
    Steps(32);  // the wheel has landed, the root not yet
    ASSERT_EQ(wheelLog->collisions, 1);
    EXPECT_EQ(rootLog->collisions, 0);
    Steps(60);
    EXPECT_EQ(rootLog->collisions, 1) << "the root hears its own box land";
}

TEST_F(ColliderTest, DynamicFrictionSetsHowFarABoxSlides) {
    auto ice = std::make_shared<PhysicMaterial>();
    ice->dynamicFriction = 0.2f;
    ice->staticFriction = 0.2f;
    // Both colliders share this material, so averaging the two values gives the value itself.
    Ground().GetComponent<Collider>()->SetMaterial(ice);
    GameObject& box = Box({0, 0.5f, 0});
    box.GetComponent<Collider>()->SetMaterial(ice);
    Steps(20);
    Body(box).SetVelocity({4, 0, 0});
    Steps(250);
    // Friction uses up the speed v after v^2 / (2 mu g), 4.08 m here; the stop comes after about 2
    // s, well within 250 steps.
    const float expected = 4 * 4 / (2 * 0.2f * 9.81f);
    EXPECT_NEAR(box.transform().position().x, expected, expected * 0.05f);

    // Written mid-game, the material's new value holds from the next step.
    ice->dynamicFriction = 0.5f;
    const float x = box.transform().position().x;
    Body(box).SetVelocity({4, 0, 0});
    Steps(250);
    const float rubber = 4 * 4 / (2 * ((0.5f + 0.5f) / 2) * 9.81f);
    EXPECT_NEAR(box.transform().position().x - x, rubber, rubber * 0.05f);
}

TEST_F(ColliderTest, StaticFrictionHoldsABoxOnASlopeThatDynamicFrictionWouldNot) {
    // The box holds while static friction exceeds tan 20 = 0.36: 0.6 does, 0.2 does not. Dynamic
    // friction of 0.1 is too low to hold it in both runs, so the difference can only come from the
    // static value.
    for (float staticFriction : {0.6f, 0.2f}) {
        auto surface = std::make_shared<PhysicMaterial>();
        surface->staticFriction = staticFriction;
        surface->dynamicFriction = 0.1f;
        GameObject& slope = scene().CreateGameObject("Slope");
        slope.transform().SetRotation(Quat::Euler(0, 0, 20));  // tan 20 deg = 0.36
        slope.AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        slope.GetComponent<Collider>()->SetMaterial(surface);
        // Half the slope's thickness plus half the box, 0.5 + 0.5, so the box starts in contact
        // with the surface.
        GameObject& box = Box(slope.transform().TransformPoint({0, 1.0f, 0}), {1, 1, 1});
        box.transform().SetRotation(slope.transform().rotation());
        box.GetComponent<Collider>()->SetMaterial(surface);
        const Vec3 start = box.transform().position();
        Steps(60);
        // Sliding at friction 0.1 covers roughly 9.81 * (sin 20 - 0.1 cos 20) * 1.2^2 / 2 = 1.75
        // m, well past the 0.5 m limit.
        const float slid = Vec3::Distance(box.transform().position(), start);
        if (staticFriction > 0.36f) EXPECT_LT(slid, 0.05f) << "static " << staticFriction;
        else EXPECT_GT(slid, 0.5f) << "static " << staticFriction;
        scene().Destroy(slope);
        scene().Destroy(box);
    }
}

TEST_F(ColliderTest, BouncinessKeepsTheReboundSpeed) {
    auto bouncy = std::make_shared<PhysicMaterial>();
    bouncy->bounciness = 0.8f;
    // The ground is given no bouncy material, so the larger of the two values must win for 0.8 to
    // hold.
    bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
    Ground();
    GameObject& ball = Ball({0, 2.5f, 0});
    ball.GetComponent<Collider>()->SetMaterial(bouncy);
    float top = 0;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        // Read before the step so that a change from falling to rising shows up as the bounce.
        const float vy = Body(ball).velocity().y;
        Steps(1);
        if (vy < 0 && Body(ball).velocity().y > 0) bounced = true;
        // Counting starts after the bounce, or the 2 m drop itself would be the top; 0.5 is the
        // ball's radius.
        if (bounced) top = std::max(top, ball.transform().position().y - 0.5f);
        if (bounced && Body(ball).velocity().y < 0) break;
    }
    ASSERT_TRUE(bounced);
    // Height goes with the square of speed, so 0.8 of the speed gives 0.64 of 2 m, which is 1.28
    // m.
    EXPECT_NEAR(top, 2.0f * 0.8f * 0.8f, 0.06f);
}

TEST_F(ColliderTest, AStaticTriangleMeshCarriesBodiesAndAnswersRays) {
    GameObject& road = scene().CreateGameObject("Road");
    auto* mesh = road.AddComponent<MeshCollider>();
    // Both triangles are wound so that Cross(second - first, third - first) points up, towards the
    // ball and the ray.
    ASSERT_TRUE(mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
    GameObject& ball = Ball({0, 2, 0});
    Steps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 3}, Vec3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 5, 1e-4f);

    LogCapture log;
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside its 1 vertices"));
    EXPECT_TRUE(Physics::Raycast({3, 5, 3}, Vec3::down(), hit)) << "the refused mesh changed nothing";
}

// A box trigger carried by a body, over a road of two triangles meeting along its diagonal: it touches
// the road where its box, edges and corners rounded as for any contact, reaches a triangle, and nowhere
// else; lifted off again, it leaves.
TEST_F(ColliderTest, ATriggerOnABodyTouchesAMeshExactlyWhereItsBoxReachesATriangle) {
    GameObject& road = scene().CreateGameObject("Road");
    ASSERT_TRUE(road.AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                             {0, 2, 1, 0, 3, 2}));
    GameObject& car = scene().CreateGameObject("Car");
    auto* body = car.AddComponent<RigidBody>();
    body->SetKinematic(true);
    GameObject& reach = scene().CreateGameObject("Reach", &car.transform());
    auto* box = reach.AddComponent<BoxCollider>();
    const Vec3 size{2, 1, 4};
    box->SetSize(size);
    box->SetIsTrigger(true);
    auto* log = reach.AddComponent<EventLog>();
    // How far the lowest corner of the box, turned by `turn`, lies under its centre.
    auto depthOfCorner = [&](Quat turn) {
        float lowest = 0;
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c choose the sign on x, y and z: c = 5 is the corner (1, -0.5,
            // 2).
            const Vec3 corner{(c & 1 ? 0.5f : -0.5f) * size.x, (c & 2 ? 0.5f : -0.5f) * size.y, (c & 4 ? 0.5f : -0.5f) * size.z};
            lowest = std::min(lowest, (turn * corner).y);
        }
        return -lowest;
    };
    const Quat level = Quat::identity(), tilted = Quat::Euler(25, 0, 20);
    // A negative cornerDepth leaves a gap. At 1.01 the box, 1 m high, has its top 1 cm below the
    // road, so it no longer reaches a triangle. The centres at x = 5, z = -5 lie well inside one
    // triangle; the seam runs along x = z.
    struct Case {
        const char* what;
        Vec3 over;         // where the centre stands over the road
        Quat turn;
        float cornerDepth; // how deep the lowest corner reaches into the road (m)
        bool touches;
    } cases[] = {
        {"level, 1 cm into one triangle", {5, 0, -5}, level, 0.01f, true},
        {"level, 1 cm above it", {5, 0, -5}, level, -0.01f, false},
        {"level, 1 cm into both, across their seam", {0.3f, 0, 0}, level, 0.01f, true},
        {"level, under the road altogether", {5, 0, -5}, level, 1.01f, false},
        {"tilted, its corner 5 cm in", {5, 0, -5}, tilted, 0.05f, true},
        {"tilted, its corner 1 cm above", {5, 0, -5}, tilted, -0.01f, false},
        {"tilted, its corner only 5 mm into the rounding", {5, 0, -5}, tilted, 0.005f, false},
    };
    for (const Case& c : cases) {
        // Level, the lowest corner lies 0.5 m under the centre, so 1 cm of depth puts the centre
        // at y = 0.49.
        car.transform().SetPositionAndRotation({c.over.x, depthOfCorner(c.turn) - c.cornerDepth, c.over.z}, c.turn);
        Steps(2);
        EXPECT_EQ(log->enters == 1, c.touches) << c.what;
        car.transform().SetPosition({c.over.x, 5, c.over.z});
        Steps(2);
        EXPECT_EQ(log->exits == 1, c.touches) << c.what << ": lifted off";
        // The log outlives the case, so the counts are cleared for the next one.
        log->enters = log->exits = 0;
    }
}

TEST_F(ColliderTest, ADisabledColliderLetsBodiesThroughUntilEnabledAgain) {
    GameObject& ground = Ground();
    ground.GetComponent<Collider>()->SetEnabled(false);
    GameObject& ball = Ball({0, 1, 0});
    // 0.6 s of free fall is about 1.8 m, which takes the ball from 1 to below the ground's
    // surface; resting, it would be at 0.5.
    Steps(30);
    EXPECT_LT(ball.transform().position().y, 0);
    ground.GetComponent<Collider>()->SetEnabled(true);
    ball.transform().SetPosition({0, 1, 0});
    Steps(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, ABadShapeIsReportedAndLeftOut) {
    LogCapture log;
    GameObject& g = scene().CreateGameObject("Broken");
    g.AddComponent<CapsuleCollider>()->SetRadius(-1);
    Steps(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken: CapsuleCollider has no shape: the radius must be above zero"));
    // The ray passes through the origin, where the shape would stand; this test has no ground for
    // it to hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down(), 10));
}

TEST_F(ColliderTest, BoundsFollowTheShapeInTheWorld) {
    GameObject& box = Box({1, 2, 3}, {2, 4, 6});
    Body(box).SetKinematic(true);
    const Bounds b = box.GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.center().x, 1, 1e-4f);
    EXPECT_NEAR(b.extents().y, 2, 0.05f);
    EXPECT_NEAR(b.extents().z, 3, 0.05f);
}

} // namespace
} // namespace wc
