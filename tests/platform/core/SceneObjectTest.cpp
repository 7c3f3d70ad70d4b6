/*
 * Checks the object tree of a scene: poses through parents, lookup by path and by type, showing
 * and hiding, copying from a template, and destroying. ProbeCounter is attached to objects to
 * count the lifecycle calls they receive and to hold references that copying and destroying must
 * treat correctly. Most checks read their result straight after the call, without running a frame
 * in between.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Counts its lifecycle calls and holds a plain value and two references, to a Transform and to
// another component, for the copy test. The counters are left out of Reflect.
class ProbeCounter : public Behaviour {
    WC_COMPONENT(ProbeCounter)
public:
    int value = 0;
    Ref<Transform> target;
    Ref<ProbeCounter> partner;
    int enables = 0, disables = 0, awakes = 0;
    void Reflect(Reflector& r) override {
        r.Field("value", value);
        r.Field("target", target);
        r.Field("partner", partner);
    }
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
WC_REGISTER_COMPONENT(ProbeCounter)

using SceneObjectTest = test::SceneFixture;

TEST_F(SceneObjectTest, ChildPoseFollowsParentAndRoundTrips) {
    GameObject& parent = scene().CreateGameObject("Parent");
    GameObject& child = scene().CreateGameObject("Child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quat::Euler(0, 90, 0));
    child.transform().SetLocalPosition({0, 0, 2});  // 2 m ahead of a parent facing +x
    // A yaw of 90 degrees turns local +z into world +x, so (0, 0, 2) under a parent at (10, 0, 0)
    // lands at (12, 0, 0).
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4);
    EXPECT_NEAR(child.transform().position().z, 0, 1e-4);

    child.transform().SetPosition({10, 5, 0});
    EXPECT_NEAR(child.transform().localPosition().y, 5, 1e-4);
    Vec3 p = child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3}));
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);

    // Re-hanging keeps the world pose.
    child.transform().SetParent(nullptr);
    // Keeping the local pose instead would give x = 0 here, since the child sat straight above its
    // parent.
    EXPECT_NEAR(child.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-4);
}

TEST_F(SceneObjectTest, FindsChildrenByPathAndComponentsUpAndDown) {
    GameObject& root = scene().CreateGameObject("Bike");
    GameObject& body = scene().CreateGameObject("Body", &root.transform());
    GameObject& wheel = scene().CreateGameObject("Wheel", &body.transform());
    auto* counter = wheel.AddComponent<ProbeCounter>();
    // Transform::Find starts among the children and leaves out the root's name; Scene::Find takes
    // the path with it.
    EXPECT_EQ(root.transform().Find("Body/Wheel"), &wheel.transform());
    EXPECT_EQ(root.transform().Find("Body/Nope"), nullptr);
    EXPECT_EQ(scene().Find("Bike/Body/Wheel"), &wheel);
    EXPECT_EQ(root.GetComponentInChildren<ProbeCounter>(), counter);
    EXPECT_EQ(wheel.GetComponentInParent<ProbeCounter>(), counter);

    body.SetActive(false);
    // Hiding Body hides Wheel through the hierarchy, and the search passes over hidden objects
    // unless true is given. Wheel's own flag stays set.
    EXPECT_EQ(root.GetComponentInChildren<ProbeCounter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<ProbeCounter>(true), counter);
    EXPECT_FALSE(wheel.activeInHierarchy());
    EXPECT_TRUE(wheel.activeSelf());
}

TEST_F(SceneObjectTest, ShowingAndHidingIsGuarded) {
    GameObject& g = scene().CreateGameObject("Button");
    auto* c = g.AddComponent<ProbeCounter>();
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->enables, 1);
    // Calls that repeat the current state do nothing: of these four, the second hides and the last
    // shows, giving one disable and a second enable on top of the one from AddComponent.
    g.SetActive(true);
    g.SetActive(false);
    g.SetActive(false);
    g.SetActive(true);
    EXPECT_EQ(c->enables, 2);
    EXPECT_EQ(c->disables, 1);
    EXPECT_EQ(c->awakes, 1);
}

TEST_F(SceneObjectTest, TemplateCopiesAreIndependentAndPointIntoThemselves) {
    Scene templates("Templates");  // never active: its objects get no lifecycle calls
    GameObject& proto = templates.CreateGameObject("Proto");
    GameObject& part = templates.CreateGameObject("Part", &proto.transform());
    part.transform().SetLocalPosition({0, 1, 0});
    auto* a = proto.AddComponent<ProbeCounter>();
    auto* b = part.AddComponent<ProbeCounter>();
    a->value = 7;
    // Both references point inside the template, so a copy must turn them towards its own Part and
    // not keep the original's.
    a->target = &part.transform();
    a->partner = b;
    EXPECT_EQ(a->awakes, 0);

    GameObject& one = scene().Instantiate(proto, Vec3{5, 0, 0}, Quat::identity());
    GameObject& two = scene().Instantiate(proto, Vec3{-5, 0, 0}, Quat::identity());
    auto* c1 = one.GetComponent<ProbeCounter>();
    auto* c2 = two.GetComponent<ProbeCounter>();
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->value, 7);
    EXPECT_EQ(c1->awakes, 1);
    EXPECT_EQ(c1->target.get(), one.transform().Find("Part"));
    EXPECT_EQ(c1->partner.get(), one.transform().Find("Part")->gameObject().GetComponent<ProbeCounter>());
    // The copy's root is at (5, 0, 0) and Part keeps its local (0, 1, 0), which gives (5, 1, 0).
    EXPECT_NEAR(c1->target->position().x, 5, 1e-5);
    EXPECT_NEAR(c1->target->position().y, 1, 1e-5);

    c1->value = 99;
    c1->target->SetLocalPosition({0, 3, 0});
    EXPECT_EQ(c2->value, 7);
    EXPECT_NEAR(c2->target->position().y, 1, 1e-5);
    EXPECT_EQ(a->value, 7);
}

TEST_F(SceneObjectTest, DestroyedObjectsReadAbsentAtOnce) {
    GameObject& g = scene().CreateGameObject("Ball");
    GameObject& child = scene().CreateGameObject("Shadow", &g.transform());
    Ref<GameObject> ball = &g;
    Ref<ProbeCounter> counter = child.AddComponent<ProbeCounter>();
    Ref<Transform> t = &child.transform();
    // Destroying the parent takes the child and its component along, and the references show it
    // before the frame ends.
    scene().Destroy(g);
    EXPECT_FALSE(ball);
    EXPECT_FALSE(counter);
    EXPECT_FALSE(t);
    Frames(1);  // memory goes at the end of the frame; the references stay absent
    EXPECT_FALSE(ball);
    EXPECT_EQ(scene().Find("Ball"), nullptr);
    EXPECT_TRUE(scene().FindObjectsOfType<ProbeCounter>().empty());
}

TEST_F(SceneObjectTest, FindsAllObjectsOfAType) {
    for (int i = 0; i < 3; ++i) scene().CreateGameObject("C" + std::to_string(i)).AddComponent<ProbeCounter>();
    scene().Find("C1")->SetActive(false);
    EXPECT_EQ(scene().FindObjectsOfType<ProbeCounter>().size(), 2u);
    EXPECT_EQ(scene().FindObjectsOfType<ProbeCounter>(true).size(), 3u);
}

} // namespace
} // namespace wc
