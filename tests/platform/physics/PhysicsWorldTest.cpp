/*
 * Checks the physics world as a whole: repeatable results, bodies rebuilt from copied components,
 * waking, destruction during events and the order in which poses are written back. RunMixedScene
 * builds a busy scene and records the bodies after each step, so two runs can be compared value by
 * value. The other tests set up a small situation, step through it and look at where things ended
 * up. Remover exists to make a collision event destroy an object while the world is still
 * reporting contacts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/WheelCollider.h"

namespace wc {
namespace {

using PhysicsWorldTest = test::PhysicsFixture;

// A little of everything: a stack, a ball knocking it over, a jointed pendulum and a car.
std::vector<Vec3> RunMixedScene(Scene& scene, int steps) {
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject& box = scene.CreateGameObject("Box");
        // A spacing of 1.01 leaves small gaps between the unit boxes, so the stack first has to
        // settle and its contacts form during the run.
        box.transform().SetPosition({0, 0.5f + i * 1.01f, 0});
        box.AddComponent<BoxCollider>();
        bodies.push_back(box.AddComponent<RigidBody>());
    }
    GameObject& ball = scene.CreateGameObject("Ball");
    ball.transform().SetPosition({-6, 3, 0.2f});
    ball.AddComponent<SphereCollider>();
    RigidBody* ballBody = ball.AddComponent<RigidBody>();
    ballBody->SetMass(5);
    // At 12 m/s the ball needs under half a second to reach the stack, so most of the 150 steps
    // include the collapse. Its z of 0.2 makes the blow off-centre.
    ballBody->SetVelocity({12, 0, 0});
    bodies.push_back(ballBody);
    GameObject& bob = scene.CreateGameObject("Bob");
    bob.transform().SetPosition({5, 4, 0});
    bob.AddComponent<SphereCollider>()->SetRadius(0.3f);
    bodies.push_back(bob.AddComponent<RigidBody>());
    auto* j = bob.AddComponent<ConfigurableJoint>();
    // No connected body is set, so the bob hangs from a fixed world point 2 m above it, at (5, 6,
    // 0). The sideways velocity given below starts the swing.
    j->SetAnchor({0, 2, 0});
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    bodies.back()->SetVelocity({0, 0, 3});
    GameObject& car = scene.CreateGameObject("Car");
    car.transform().SetPosition({0, 0.6f, 10});
    car.AddComponent<BoxCollider>()->SetSize({1.8f, 0.7f, 4});
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.3f, 1.3f}) {
            GameObject& w = scene.CreateGameObject("Wheel", &car.transform());
            w.transform().SetLocalPosition({x, -0.1f, z});
            // Only the two wheels at positive z are driven.
            w.AddComponent<WheelCollider>()->SetMotorTorque(z > 0 ? 400.0f : 0.0f);
        }
    // The car's body is added after its collider and wheels, so those exist before there is a body
    // to attach to.
    bodies.push_back(car.AddComponent<RigidBody>());
    bodies.back()->SetMass(1000);

    std::vector<Vec3> trace;
    for (int s = 0; s < steps; ++s) {
        // Frame takes no scene, so `scene` has to be the one running for its bodies to move.
        Runtime::Frame(Time::fixedDeltaTime());
        for (RigidBody* rb : bodies) {
            // Each step appends a position and a velocity for each of the nine bodies, 18 values.
            // Index 40 is therefore the position of the third box in the third step.
            trace.push_back(rb->position());
            trace.push_back(rb->velocity());
        }
    }
    return trace;
}

TEST_F(PhysicsWorldTest, TheSameInputsGiveTheSameWorldStepForStep) {
    const std::vector<Vec3> first = RunMixedScene(scene(), 150);
    // Loading the scene again clears out the first run; scene() is then called afresh for the
    // second.
    SceneManager::LoadScene("FixtureScene");
    const std::vector<Vec3> second = RunMixedScene(scene(), 150);
    ASSERT_EQ(first.size(), second.size());
    // The comparison is exact, with no tolerance, and stops at the first value that differs, since
    // later ones would only follow from it.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;
    EXPECT_NE(first.front(), first[first.size() - 20]) << "and the world did move";
}

TEST_F(PhysicsWorldTest, ATemplateCopyRebuildsItsBodyColliderAndJointFromTheirFields) {
    Scene templates("Templates");  // never activated: no Bullet objects here
    GameObject& original = templates.CreateGameObject("Lamp");
    auto* box = original.AddComponent<BoxCollider>();
    box->SetSize({0.2f, 1, 0.2f});
    auto* rb = original.AddComponent<RigidBody>();
    rb->SetMass(7);
    rb->SetAngularDrag(3);
    auto* j = original.AddComponent<ConfigurableJoint>();
    j->SetAnchor({0, 0.5f, 0});
    j->SetYMotion(ConfigurableJointMotion::Locked);
    // Adding components and setting their fields in the inactive scene must not create a physics
    // world.
    EXPECT_EQ(templates.FindSystem<PhysicsWorld>(), nullptr);

    GameObject& copy = scene().Instantiate(original, {2, 5, 0}, Quat::identity());
    RigidBody& body = *copy.GetComponent<RigidBody>();
    EXPECT_EQ(body.mass(), 7);
    EXPECT_EQ(body.angularDrag(), 3);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    // The anchor is derived from the copy's own pose: 0.5 above its position (2, 5, 0).
    EXPECT_EQ(copy.GetComponent<ConfigurableJoint>()->connectedAnchor(), Vec3(2, 5.5f, 0));
    Steps(50);
    // Unheld, it would have fallen almost 5 m in this second.
    EXPECT_NEAR(copy.transform().position().y, 5, 0.01f) << "hangs from its joint";
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({2, 10, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.transform, &copy.transform());
}

TEST_F(PhysicsWorldTest, BodiesAsleepOnAStaticColliderWakeWhenItMovesOrGoes) {
    GameObject& shelf = Ground(0, {4, 1, 4});
    RigidBody& crate = Body(Box({0, 0.5f, 0}));
    Steps(200);
    // The crate must really be asleep, or the test would not show that the shelf's move wakes it.
    ASSERT_TRUE(crate.IsSleeping());
    shelf.transform().SetPosition({0, -1.5f, 0});  // the shelf drops a metre
    Steps(30);
    // The shelf's top is now at -1, so the crate's centre heads for -0.5. Still asleep, it would
    // hang at 0.5.
    EXPECT_LT(crate.position().y, 0);
    Steps(200);
    ASSERT_TRUE(crate.IsSleeping());
    scene().Destroy(shelf);
    Steps(30);
    // The crate had settled at about -0.5; 0.6 s of free fall adds nearly 1.8 m.
    EXPECT_LT(crate.position().y, -1.5f);
}

// Destroys whatever it hits, from inside the event.
class Remover : public Behaviour {
    WC_COMPONENT(Remover)
public:
    // The other object is destroyed while the contact between the two is still being reported.
    void OnCollisionEnter(const Collision& c) override { gameObject().scene().Destroy(*c.gameObject); }
};

TEST_F(PhysicsWorldTest, DestroyingObjectsInTheMiddleOfContactsAndEventsIsSafe) {
    Ground();
    GameObject& ball = Ball({0, 3, 0});
    ball.AddComponent<Remover>();
    // The Ref tests false once its object is destroyed, so it can be checked afterwards where a
    // plain reference could not be used.
    Ref<GameObject> target = &Box({0, 0.5f, 0});
    // The target listens for collisions as well, so the same contact has a receiver on both sides.
    target->AddComponent<test::EventLog>();
    Steps(100);
    EXPECT_FALSE(target) << "destroyed from the ball's event";
    EXPECT_TRUE(ball.alive());
    scene().Destroy(ball);
    // Further steps run after the ball itself is gone, to show the world carries on without it.
    Steps(5);
}

TEST_F(PhysicsWorldTest, PhysicsWritesChildBodiesAfterTheirParents) {
    // A wheel body under a chassis body's object ends where physics put it, not where its parent moved it.
    GameObject& chassis = Box({0, 5, 0}, {2, 0.5f, 3}, 100);
    Body(chassis).SetUseGravity(false);
    Body(chassis).SetVelocity({2, 0, 0});
    GameObject& wheel = scene().CreateGameObject("Wheel", &chassis.transform());
    wheel.transform().SetLocalPosition({0, -1, 0});
    wheel.AddComponent<SphereCollider>()->SetRadius(0.3f);
    RigidBody& wheelBody = *wheel.AddComponent<RigidBody>();
    wheelBody.SetUseGravity(false);
    Steps(25);
    // 25 steps at 2 m/s move the chassis by 1 m. Writing its transform carries the child along, so
    // the wheel's own pose has to be written afterwards; in the opposite order the wheel would end
    // up displaced with its parent.
    EXPECT_NEAR(chassis.transform().position().x, 1, 1e-3f);
    EXPECT_NEAR(wheel.transform().position().x, 0, 1e-3f) << "the wheel body stays where it was";
    EXPECT_NEAR(wheelBody.velocity().x, 0, 1e-5f);
}

} // namespace
} // namespace wc
