#include <gtest/gtest.h>

#include "platform/ai/MinimapRoute.h"
#include "platform/ai/NavMesh.h"
#include "platform/core/Log.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// A level rectangle of road at height y, its front face up.
void AddQuad(std::vector<Vec3>& v, std::vector<int>& idx, float x0, float z0, float x1, float z1, float y = 0) {
    const int base = static_cast<int>(v.size());
    v.push_back({x0, y, z0});
    v.push_back({x0, y, z1});
    v.push_back({x1, y, z1});
    v.push_back({x1, y, z0});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

// A box standing on the road (a parked car): its four walls and its top, as the city gives them.
void AddBox(std::vector<Vec3>& v, std::vector<int>& idx, float x0, float z0, float x1, float z1, float height) {
    const Vec3 c[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    for (int k = 0; k < 4; ++k) {
        const int base = static_cast<int>(v.size());
        const Vec3 a = c[k], b = c[(k + 1) % 4];
        v.insert(v.end(), {a, b, b + Vec3{0, height, 0}, a + Vec3{0, height, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    AddQuad(v, idx, x0, z0, x1, z1, height);
}

// How near the route's line comes to `p` seen from above.
float Closest(const std::vector<Vec3>& route, float (*distance)(float x, float z)) {
    float nearest = INFINITY;
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        for (float t = 0; t <= 1; t += 0.01f) {
            const Vec3 p = Vec3::Lerp(route[i], route[i + 1], t);
            nearest = std::min(nearest, distance(p.x, p.z));
        }
    return nearest;
}

class NavMeshTest : public test::SceneFixture {
protected:
    NavMesh& BuildL() {
        std::vector<Vec3> v;
        std::vector<int> idx;
        AddQuad(v, idx, -5, -5, 5, 105);
        AddQuad(v, idx, 5, 95, 105, 105);
        AddQuad(v, idx, 40, -5, 60, 20);  // an island nothing joins
        NavMesh& mesh = scene().System<NavMesh>();
        EXPECT_TRUE(mesh.Build(v, idx, NavMeshSettings{}));
        return mesh;
    }
};

TEST_F(NavMeshTest, RouteTurnsTheCornerInsteadOfCuttingIt) {
    NavMesh& mesh = BuildL();
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh.FindPath({0, 0, 0}, {100, 0, 100}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().z, 0, 0.5f);
    EXPECT_NEAR(corners.back().x, 100, 0.5f);
    // Every corner lies on the road: in the first leg (|x| <= 5) or the second (z >= 95).
    for (const Vec3& c : corners) EXPECT_TRUE(std::abs(c.x) <= 5.01f || c.z >= 94.99f) << c.x << ", " << c.z;
}

TEST_F(NavMeshTest, RoutesAndSnappedPointsKeepACarsHalfWidthFromTheKerb) {
    NavMesh& mesh = BuildL();
    const float radius = NavMeshSettings{}.agentRadius;
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh.FindPath({0, 0, 0}, {100, 0, 100}, corners));
    // The kerbs of the L: its outer sides and the inside corner at (5, 95) it turns round.
    const float fromKerb = Closest(corners, [](float x, float z) {
        const float inside = std::hypot(std::max(0.0f, 5 - x), std::max(0.0f, z - 95));
        const float corner = (x > 5 && z < 95) ? 0 : inside;
        return std::min({corner, x + 5, z + 5, 105 - z, 105 - x, z < 95 ? 5 - x : INFINITY, x > 5 ? z - 95 : INFINITY});
    });
    EXPECT_GE(fromKerb, radius * 0.7f) << "round the inside corner the route may cut the kerb's radius a little, never the kerb";
    EXPECT_LE(fromKerb, radius + 0.5f) << "pulled tight round the corner";
    Vec3 snapped;
    ASSERT_TRUE(mesh.NearestPoint({-5.5f, 0, 50}, snapped));
    EXPECT_NEAR(snapped.x, -5 + radius, 0.01f) << "a point on the pavement snaps to where a car's middle may be";
}

TEST_F(NavMeshTest, ThingsOnTheRoadAndStepsBetweenLevelsLetARouteThroughOrNot) {
    // A straight road 12 m wide from z = 0 to z = 100, and on or above it one of:
    struct Case {
        const char* what;
        float x0, z0, x1, z1, y;  // a box standing on it (y its height), or road at height -y from z0 on
        bool box;
        bool through;
    } cases[] = {
        {"a parked car in the middle leaves room either side", -0.9f, 48, 0.9f, 52, 1.6f, true, true},
        {"a lorry across most of it leaves less than a car's width", -4, 45, 4, 55, 3, true, false},
        {"a kerb-high slab is driven onto", -9, 45, 9, 55, 0.15f, true, true},
        {"a step a car climbs", 0, 50, 0, 0, -0.3f, false, true},
        {"a step too high to climb", 0, 50, 0, 0, -0.5f, false, false},
        {"a deck above, too low to drive under", -9, 45, 9, 55, 1.2f, false, false},
        {"a bridge high enough to drive under", -9, 45, 9, 55, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vec3> v;
        std::vector<int> idx;
        float endY = 0;
        if (c.y < 0) {  // the road's far half at another level
            AddQuad(v, idx, -6, 0, 6, c.z0);
            AddQuad(v, idx, -6, c.z0, 6, 100, -c.y);
            endY = -c.y;
        } else {
            AddQuad(v, idx, -6, 0, 6, 100);
            if (c.box) AddBox(v, idx, c.x0, c.z0, c.x1, c.z1, c.y);
            else AddQuad(v, idx, c.x0, c.z0, c.x1, c.z1, c.y);
        }
        NavMesh& mesh = scene().System<NavMesh>();
        ASSERT_TRUE(mesh.Build(v, idx, NavMeshSettings{}));
        std::vector<Vec3> corners;
        ASSERT_TRUE(mesh.FindPath({0, 0, 5}, {0, endY, 95}, corners));
        const bool through = Vec3::Distance(corners.back(), {0, endY, 95}) < 0.5f;
        EXPECT_EQ(through, c.through) << "the route ends at " << corners.back().x << ", " << corners.back().z;
        if (!c.box || !through || c.y < 1) continue;
        static float x0, z0, x1, z1;
        x0 = c.x0, z0 = c.z0, x1 = c.x1, z1 = c.z1;
        const float fromBox = Closest(corners, [](float x, float z) {
            return std::hypot(std::max({x0 - x, 0.0f, x - x1}), std::max({z0 - z, 0.0f, z - z1}));
        });
        EXPECT_GE(fromBox, NavMeshSettings{}.agentRadius - 0.05f) << "it goes round the car a half-width off";
    }
}

TEST_F(NavMeshTest, EndsOffTheMeshOrOnAnIslandGiveNoFullRoute) {
    NavMesh& mesh = BuildL();
    std::vector<Vec3> corners;
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {500, 0, 500}, corners));
    // The island is reachable by nothing: the route stops at the nearest point of the road it can reach.
    ASSERT_TRUE(mesh.FindPath({0, 0, 0}, {50, 0, 10}, corners));
    EXPECT_GT(Vec3::Distance(corners.back(), {50, 0, 10}), 30);
}

TEST_F(NavMeshTest, EmptyGeometryLogsAndLeavesNoMesh) {
    LogCapture log;
    NavMesh& mesh = scene().System<NavMesh>();
    EXPECT_FALSE(mesh.Build({}, {}, NavMeshSettings{}));
    EXPECT_FALSE(mesh.ready());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMesh"));
    std::vector<Vec3> corners;
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, corners));
    // A triangle naming a corner the list does not have is refused whole, not read past the list's end.
    EXPECT_FALSE(mesh.Build({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, {0, 1, 3}, NavMeshSettings{}));
    EXPECT_FALSE(mesh.ready());
}

TEST_F(NavMeshTest, MinimapRouteShowsFollowsAndHides) {
    BuildL();
    GameObject& rider = scene().CreateGameObject("Rider");
    GameObject& marker = scene().CreateGameObject("Marker");
    marker.transform().SetPosition({100, 0, 100});
    auto* route = scene().CreateGameObject("Route").AddComponent<MinimapRoute>();
    route->player = &rider.transform();
    route->SetDestination(&marker.transform());
    EXPECT_TRUE(route->corners().empty()) << "nothing is computed before the route starts";
    route->StartRoute();
    ASSERT_GE(route->corners().size(), 3u);
    rider.transform().SetPosition({0, 0, 60});
    Frames(2);
    EXPECT_NEAR(route->corners().front().z, 60, 0.5f) << "the route starts where the rider now is";
    route->StopRoute();
    EXPECT_FALSE(route->isShowing());
    EXPECT_TRUE(route->corners().empty());
}

} // namespace
} // namespace wc
