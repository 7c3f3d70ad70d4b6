#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <bit>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/City.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/bullet/MeshBounds.h"
#include "platform/physics/bullet/MeshBvh.h"
#include "platform/physics/bullet/MeshSeams.h"

namespace wc {
namespace {

// How a shape's tree is built: all by Bullet, by Bullet on bounds handed over, or by us on those bounds.
enum class Build { Bullet, BulletOnBounds, Ours };

// A triangle mesh as the shape factory lays it out for Bullet: one part, float corners, int indices.
struct Shape {
    std::vector<btVector3> corners;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btOptimizedBvh> ourTree;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    btTriangleInfoMap seams;

    Shape(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, Build build = Build::Bullet) : indices(triangles) {
        for (Vec3 v : vertices) corners.emplace_back(v.x, v.y, v.z);
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(corners.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(corners.data());
        part.m_vertexStride = sizeof(btVector3);
        array.addIndexedMesh(part, PHY_INTEGER);
        if (build != Build::Bullet) bullet::PremakeMeshBounds(array);
        bvh = std::make_unique<btBvhTriangleMeshShape>(&array, true, build != Build::Ours);
        if (build == Build::Ours) ourTree = bullet::BuildMeshBvh(*bvh);
    }
};

// Our seams against Bullet's own for the same triangles: the same entries in the same order, bit for bit.
void ExpectSameSeams(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const std::string& what) {
    Shape bullets(vertices, indices), ours(vertices, indices);
    btGenerateInternalEdgeInfo(bullets.bvh.get(), &bullets.seams);
    bullet::BuildMeshSeams(*ours.bvh, ours.seams);
    EXPECT_EQ(ours.bvh->getTriangleInfoMap(), &ours.seams);
    ASSERT_EQ(ours.seams.size(), bullets.seams.size()) << what;
    int differing = 0;
    for (int i = 0; i < bullets.seams.size(); ++i) {
        const btTriangleInfo& want = *bullets.seams.getAtIndex(i);
        const btTriangleInfo& got = *ours.seams.getAtIndex(i);
        const bool same = ours.seams.getKeyAtIndex(i).getUid1() == bullets.seams.getKeyAtIndex(i).getUid1() &&
                          got.m_flags == want.m_flags &&
                          std::bit_cast<std::uint32_t>(got.m_edgeV0V1Angle) == std::bit_cast<std::uint32_t>(want.m_edgeV0V1Angle) &&
                          std::bit_cast<std::uint32_t>(got.m_edgeV1V2Angle) == std::bit_cast<std::uint32_t>(want.m_edgeV1V2Angle) &&
                          std::bit_cast<std::uint32_t>(got.m_edgeV2V0Angle) == std::bit_cast<std::uint32_t>(want.m_edgeV2V0Angle);
        if (!same && ++differing <= 3)
            ADD_FAILURE() << what << ": entry " << i << " (triangle " << bullets.seams.getKeyAtIndex(i).getUid1()
                          << ") flags " << got.m_flags << " vs " << want.m_flags << ", angles " << got.m_edgeV0V1Angle << " "
                          << got.m_edgeV1V2Angle << " " << got.m_edgeV2V0Angle << " vs " << want.m_edgeV0V1Angle << " "
                          << want.m_edgeV1V2Angle << " " << want.m_edgeV2V0Angle;
    }
    EXPECT_EQ(differing, 0) << what;
}

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

// Every leaf a box meets, in the order the tree's walk meets them.
struct Met : btNodeOverlapCallback {
    std::vector<int> leaves;
    void processNode(int part, int triangle) override { leaves.push_back(part * 1000000 + triangle); }
};

// A tree against Bullet's own for the same triangles: the same box, the same nodes byte for byte and
// subtree headers field for field, and the same leaves met in the same order.
void ExpectSameTree(const Shape& ours, const Shape& bullets, const std::string& what) {
    EXPECT_TRUE(SameBits(ours.bvh->getLocalAabbMin(), bullets.bvh->getLocalAabbMin())) << what;
    EXPECT_TRUE(SameBits(ours.bvh->getLocalAabbMax(), bullets.bvh->getLocalAabbMax())) << what;
    btOptimizedBvh& a = *ours.bvh->getOptimizedBvh();
    btOptimizedBvh& b = *bullets.bvh->getOptimizedBvh();
    const unsigned short lowest[3] = {0, 0, 0}, highest[3] = {65535, 65535, 65535};
    EXPECT_TRUE(SameBits(a.unQuantize(lowest), b.unQuantize(lowest)) && SameBits(a.unQuantize(highest), b.unQuantize(highest)))
        << what << ": the trees quantise differently";
    const QuantizedNodeArray &na = a.getQuantizedNodeArray(), &nb = b.getQuantizedNodeArray();
    ASSERT_EQ(na.size(), nb.size()) << what;
    EXPECT_EQ(std::memcmp(&na[0], &nb[0], sizeof(btQuantizedBvhNode) * static_cast<std::size_t>(na.size())), 0) << what;
    const BvhSubtreeInfoArray &ha = a.getSubtreeInfoArray(), &hb = b.getSubtreeInfoArray();
    ASSERT_EQ(ha.size(), hb.size()) << what;
    // Field by field: a header's padding is left uninitialised by the library.
    for (int i = 0; i < ha.size(); ++i) {
        EXPECT_EQ(std::memcmp(ha[i].m_quantizedAabbMin, hb[i].m_quantizedAabbMin, sizeof ha[i].m_quantizedAabbMin), 0) << what << " " << i;
        EXPECT_EQ(std::memcmp(ha[i].m_quantizedAabbMax, hb[i].m_quantizedAabbMax, sizeof ha[i].m_quantizedAabbMax), 0) << what << " " << i;
        EXPECT_EQ(ha[i].m_rootNodeIndex, hb[i].m_rootNodeIndex) << what << " " << i;
        EXPECT_EQ(ha[i].m_subtreeSize, hb[i].m_subtreeSize) << what << " " << i;
    }
    Met metA, metB;
    const btVector3 everywhere(1e6f, 1e6f, 1e6f), corner = bullets.bvh->getLocalAabbMin() + btVector3(0.3f, 0.3f, 0.3f);
    a.reportAabbOverlappingNodex(&metA, -everywhere, everywhere);
    b.reportAabbOverlappingNodex(&metB, -everywhere, everywhere);
    EXPECT_EQ(metA.leaves, metB.leaves) << what;
    metA.leaves.clear();
    metB.leaves.clear();
    a.reportAabbOverlappingNodex(&metA, corner, corner + btVector3(4, 4, 4));
    b.reportAabbOverlappingNodex(&metB, corner, corner + btVector3(4, 4, 4));
    EXPECT_EQ(metA.leaves, metB.leaves) << what;
}

void ExpectSameTrees(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const std::string& what) {
    const Shape bullets(vertices, indices, Build::Bullet);
    ExpectSameTree(Shape(vertices, indices, Build::BulletOnBounds), bullets, what + " (bounds handed over)");
    ExpectSameTree(Shape(vertices, indices, Build::Ours), bullets, what + " (our tree)");
}

TEST(MeshTreeTest, EveryCollisionMeshOfTheCityGetsBulletsOwnBoundsTreeAndSeams) {
    Scene scene("City");
    BuildCity(scene);
    int meshes = 0, triangles = 0;
    for (MeshCollider* collider : scene.FindObjectsOfType<MeshCollider>()) {
        const CollisionMesh& mesh = *collider->sharedMesh();
        ExpectSameTrees(mesh.vertices, mesh.indices, mesh.name);
        ExpectSameSeams(mesh.vertices, mesh.indices, mesh.name);
        ++meshes;
        triangles += static_cast<int>(mesh.indices.size() / 3);
    }
    EXPECT_GT(meshes, 10);
    EXPECT_GT(triangles, 10000);
}

TEST(MeshTreeTest, TheAwkwardCasesComeOutAsBulletsToo) {
    const float nudge = 4e-5f;  // corners this close count as one
    // A floor of two triangles with a wall up from their shared edge's line and a fin down from it: three
    // neighbours on one edge, where the last one met decides the angle.
    std::vector<Vec3> v = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {0, 1, 0}, {2 + nudge, 1, 2}, {1, -1, 1}};
    std::vector<int> i = {0, 1, 2, 0, 2, 3, 0, 2, 4, 2, 0, 5, 0, 6, 2};
    // A corner a hair off its neighbour's, a sliver with no area, and the same triangle twice.
    v.insert(v.end(), {{5, 0, 0}, {6, 0, 0}, {6, 0, 1}, {5 + nudge, 0, -nudge}, {6, 0, 1}, {5, 0, 1}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}});
    i.insert(i.end(), {7, 8, 9, 10, 9, 11, 7, 8, 9, 8, 12, 9, 13, 14, 15});
    // A fold along every side of a small pyramid, a fold all but flat, and a corner just too far to share.
    v.insert(v.end(), {{20, 0, 20}, {21, 0, 20}, {21, 0, 21}, {20, 0, 21}, {20.5f, 0.7f, 20.5f}, {20.5f, -0.001f, 19.0f},
                       {21, 0, 20.00015f}, {22, 0, 21}});
    for (int k : {16, 17, 20, 17, 18, 20, 18, 19, 20, 19, 16, 20, 17, 16, 21, 22, 18, 23}) i.push_back(k);
    // Two triangles whose shared edge is a hair apart, on either side of 1/512 m, a round figure where
    // corner tables are likely to draw a line.
    const float line = 1.0f / 512, hair = 2e-5f;
    v.insert(v.end(), {{line - hair, 0, 10}, {line - hair, 0, 11}, {line + 1, 0, 10}, {line + hair, 0, 10}, {line + hair, 0, 11}, {line - 1, 0, 10.5f}});
    for (int k : {24, 25, 26, 27, 28, 29}) i.push_back(k);
    ExpectSameTrees(v, i, "awkward");
    ExpectSameSeams(v, i, "awkward");
    // A tree of one leaf and of two.
    for (const std::vector<int>& few : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 1, 2, 0, 2, 3}}) {
        ExpectSameTrees(v, few, "few");
        ExpectSameSeams(v, few, "few");
    }
}

} // namespace
} // namespace wc
