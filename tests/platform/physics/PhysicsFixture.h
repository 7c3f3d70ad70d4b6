/*
 * Gives physics tests a scene whose world they drive by hand, with helpers that build bodies and a
 * behaviour that records contact events. A test places objects, calls Steps to advance time and
 * then reads transforms, bodies or an EventLog. Physics settings are global, so they are reset
 * around each test.
 */
#pragma once
// A live scene with its physics world, stepped one fixed step per frame, and a few stock objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace wc::test {

// Counts what a behaviour hears from the physics world.
class EventLog : public Behaviour {
    WC_COMPONENT(EventLog)
public:
    // `collisions` counts solid contacts beginning; the other three count trigger events only.
    int collisions = 0, enters = 0, stays = 0, exits = 0;
    Collision last;
    // A plain pointer, set on trigger enter and exit but not on stay; read it only while that
    // collider exists.
    Collider* lastOther = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
    }
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = &other;
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        lastOther = &other;
    }
};

class PhysicsFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics::ResetSettings();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // Settings a test changed, such as gravity or ignored layers, would otherwise carry over
        // into the next one.
        Physics::ResetSettings();
    }

    static constexpr float dt = 0.02f;
    PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }
    // n physics steps, one a frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(Time::fixedDeltaTime());
    }

    // A static slab whose top face is at `top`.
    GameObject& Ground(float top = 0, Vec3 size = {200, 1, 200}) {
        GameObject& g = scene().CreateGameObject("Ground");
        // Placed by its centre: with top 0 and a height of 1 the slab sits at y = -0.5. It gets no
        // RigidBody, which makes it static.
        g.transform().SetPosition({0, top - size.y / 2, 0});
        g.AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    GameObject& Box(Vec3 position, Vec3 size = Vec3::one(), float mass = 1) {
        GameObject& g = scene().CreateGameObject("Box");
        g.transform().SetPosition(position);
        g.AddComponent<BoxCollider>()->SetSize(size);
        g.AddComponent<RigidBody>()->SetMass(mass);
        return g;
    }
    GameObject& Ball(Vec3 position, float radius = 0.5f, float mass = 1) {
        GameObject& g = scene().CreateGameObject("Ball");
        g.transform().SetPosition(position);
        g.AddComponent<SphereCollider>()->SetRadius(radius);
        g.AddComponent<RigidBody>()->SetMass(mass);
        return g;
    }
    // The object must have a RigidBody, as those from Box and Ball do; one from Ground has none.
    static RigidBody& Body(GameObject& g) { return *g.GetComponent<RigidBody>(); }
};

} // namespace wc::test
