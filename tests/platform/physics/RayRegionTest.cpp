#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RayRegion.h"

namespace wc {
namespace {

class RayRegionTest : public test::PhysicsFixture {
protected:
    // A street of two triangles sloping up along +x, a kerb and a post on it, a ball rolling down it,
    // a trigger over it; three steps so that what stands still has settled in the broadphase.
    void SetUp() override {
        PhysicsFixture::SetUp();
        GameObject& street = scene().CreateGameObject("Street");
        street.transform().SetPosition({0.2f, -0.3f, 0.1f});
        street.transform().SetRotation(Quat::Euler(0, 17, 0));
        streetMesh = street.AddComponent<MeshCollider>();
        ASSERT_TRUE(streetMesh->SetMesh({{-20, -2, -20}, {20, 2, -20}, {20, 2, 20}, {-20, -2, 20}}, {0, 2, 1, 0, 3, 2}));
        kerb = &StaticBox("Kerb", {0.5f, 0.1f, 1.2f}, {3, 0.3f, 0.25f});
        post = &StaticBox("Post", {-1.1f, 0.6f, -0.4f}, {0.2f, 2, 0.2f});
        ball = &Ball({1.5f, 1, -1});
        GameObject& zone = StaticBox("Zone", {0, 1.5f, 0}, {1, 1, 1});
        zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
        Steps(3);
    }
    GameObject& StaticBox(const std::string& name, Vec3 position, Vec3 size) {
        GameObject& g = scene().CreateGameObject(name);
        g.transform().SetPosition(position);
        g.AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    struct Ray {
        Vec3 origin, direction;
        float length;
    };
    static bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
    // The ray cast now answers exactly as `expected` did: hit or not, what, where, how far, which way.
    static void ExpectSameHit(const Ray& r, bool expectedHit, const RaycastHit& expected, const std::string& what) {
        RaycastHit hit;
        const bool hits = Physics::Raycast(r.origin, r.direction, hit, r.length);
        ASSERT_EQ(hits, expectedHit) << what;
        EXPECT_EQ(Physics::Raycast(r.origin, r.direction, r.length), expectedHit) << what << ", yes/no";
        if (!hits) return;
        EXPECT_EQ(hit.collider, expected.collider) << what;
        EXPECT_TRUE(Same(hit.distance, expected.distance)) << what << ": " << hit.distance << " for " << expected.distance;
        EXPECT_TRUE(Same(hit.point, expected.point)) << what;
        EXPECT_TRUE(Same(hit.normal, expected.normal)) << what;
    }

    MeshCollider* streetMesh = nullptr;
    GameObject* kerb = nullptr;
    GameObject* post = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(RayRegionTest, RaysInARegionFindTheHitsTheyFindWithoutOne) {
    const Ray rays[] = {
        {{0.3f, 1.5f, 2.2f}, Vec3::down(), 3},                     // the street
        {{0.5f, 1.5f, 1.2f}, Vec3::down(), 3},                     // the kerb on it
        {{-1.1f, 0.5f, 1.5f}, Vec3::back(), 2.5f},                 // the post, side on
        {{1.5f, 2.5f, -1}, Vec3::down(), 3},                       // the ball, moving
        {{0.2f, 1.4f, 0.1f}, Vec3::down(), 3},                     // through the trigger
        {{0.5f, 0.1f, 1.2f}, Vec3::down(), 2},                     // from inside the kerb
        {{-2, 2, 2}, Vec3{1, -1, -1}.normalized(), 4.2f},          // slanting across the street
        {{0.3f, 1.5f, 2.2f}, Vec3::down(), 0.5f},                  // short of everything
        {{0, 1, 0}, Vec3::down(), 40},                             // out of the region: the whole world
    };
    RaycastHit expected[std::size(rays)];
    bool expectedHit[std::size(rays)];
    for (size_t i = 0; i < std::size(rays); ++i)
        expectedHit[i] = Physics::Raycast(rays[i].origin, rays[i].direction, expected[i], rays[i].length);
    for (size_t i : {0, 1, 2, 3, 6}) ASSERT_TRUE(expectedHit[i]) << "ray " << i;
    EXPECT_EQ(expected[0].collider, streetMesh);
    EXPECT_EQ(expected[3].rigidbody, &Body(*ball));

    const RayRegion near({0, 1, 0}, {3, 3, 3});
    for (size_t i = 0; i < std::size(rays); ++i) ExpectSameHit(rays[i], expectedHit[i], expected[i], "ray " + std::to_string(i));
}

// Between a region's rays the world may change: what it gathered must not answer for what is gone or moved.
TEST_F(RayRegionTest, ARegionsRaysSeeTheWorldAsItIsAfterItChanges) {
    const RayRegion near({0, 1, 0}, {3, 3, 3});
    const Ray onKerb{{0.5f, 1.5f, 1.2f}, Vec3::down(), 3};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(onKerb.origin, onKerb.direction, hit, onKerb.length));
    ASSERT_EQ(hit.transform, &kerb->transform());

    kerb->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(onKerb.origin, onKerb.direction, hit, onKerb.length));
    EXPECT_EQ(hit.collider, streetMesh) << "the kerb is gone";

    GameObject& block = StaticBox("Block", {0.5f, 0.5f, 1.2f}, {1, 0.2f, 1});
    ASSERT_TRUE(Physics::Raycast(onKerb.origin, onKerb.direction, hit, onKerb.length));
    EXPECT_EQ(hit.transform, &block.transform()) << "a box put there since";

    block.SetActive(false);
    streetMesh->transform().SetPosition({0.2f, -1.3f, 0.1f});
    Steps(1);
    const Ray onStreet{{0.3f, 1.9f, 2.2f}, Vec3::down(), 3.5f};
    ASSERT_TRUE(Physics::Raycast(onStreet.origin, onStreet.direction, hit, onStreet.length));
    EXPECT_EQ(hit.collider, streetMesh);
    EXPECT_LT(hit.point.y, -0.8f) << "the street where it lies now, a metre lower";
}

} // namespace
} // namespace wc
