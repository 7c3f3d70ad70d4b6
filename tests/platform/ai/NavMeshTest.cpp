#include <gtest/gtest.h>

#include "platform/ai/MinimapRoute.h"
#include "platform/ai/NavMesh.h"
#include "platform/core/Log.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// An L of road, 10 m wide: along +z from the origin to z = 100, then along +x to x = 100. Its front
// faces look up.
void AddQuad(std::vector<Vec3>& v, std::vector<int>& idx, float x0, float z0, float x1, float z1) {
    const int base = static_cast<int>(v.size());
    v.push_back({x0, 0, z0});
    v.push_back({x0, 0, z1});
    v.push_back({x1, 0, z1});
    v.push_back({x1, 0, z0});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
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
