#include "platform/physics/bullet/MeshSeams.h"

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <LinearMath/btQuaternion.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace wc::bullet {
namespace {

// Corners are filed by a cell of about 4 mm, centred on that grid so that the round figures the city is
// built from sit in the middle of their cells. Corners closer than the shared-corner distance (a tenth of
// a millimetre) are in the same cell or, for a corner near its cell's border, in the neighbour across it.
constexpr double kCellsPerMetre = 256;
constexpr double kNearBorder = 0.05;  // of a cell: 0.2 mm, twice the shared-corner distance

std::uint64_t CellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
    // Two cells sharing a key only widens the list of triangles to test: the test itself is exact.
    return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
           static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull;
}

// A corner's cell, and the neighbouring cells across the borders it lies near.
struct CornerCell {
    std::int64_t cell[3];
    std::int8_t lo[3], hi[3];  // 0 or -1, 0 or +1: how far to reach on each axis

    explicit CornerCell(const btVector3& p) {
        for (int a = 0; a < 3; ++a) {
            const double scaled = static_cast<double>(p[a]) * kCellsPerMetre + 0.5;
            const double below = std::floor(scaled);
            cell[a] = static_cast<std::int64_t>(below);
            lo[a] = scaled - below < kNearBorder ? -1 : 0;
            hi[a] = scaled - below > 1 - kNearBorder ? 1 : 0;
        }
    }
    std::uint64_t Home() const { return CellKey(cell[0], cell[1], cell[2]); }
    bool NearABorder() const { return (lo[0] | lo[1] | lo[2] | hi[0] | hi[1] | hi[2]) != 0; }
};

btScalar AngleAbout(const btVector3& edge, const btVector3& normalA, const btVector3& normalB) {
    return btAtan2(normalB.dot(edge), normalB.dot(normalA));
}

btVector3 Normal(const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 n = (b - a).cross(c - a);
    n.normalize();
    return n;
}

// A sliver with (almost) no area has no seams and is nobody's neighbour.
bool Sliver(const btVector3* t, const btTriangleInfoMap& seams) {
    return ((t[1] - t[0]).cross(t[2] - t[0])).length2() < seams.m_equalVertexThreshold;
}

// What triangle A learns from its neighbour B (neither a sliver): nothing unless they share exactly one
// edge; then the angle across that edge, whether it is convex, and whether B's normal had to be flipped.
// The arithmetic is Bullet's own, step for step, so the figures come out the same to the last bit.
void LearnFromNeighbour(const btVector3* a, const btVector3* b, int hashA, btTriangleInfoMap& seams) {
    const btScalar threshold = seams.m_equalVertexThreshold;
    int shared = 0;
    int sharedA[3] = {-1, -1, -1}, sharedB[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if ((a[i] - b[j]).length2() < threshold) {
                sharedA[shared] = i;
                sharedB[shared] = j;
                if (++shared >= 3) return;  // the same triangle twice
            }
    if (shared != 2) return;
    // The edge runs V2 to V0, never V0 to V2, so the angle's sign matches the edge's name.
    if (sharedA[0] == 0 && sharedA[1] == 2) {
        sharedA[0] = 2;
        sharedA[1] = 0;
        std::swap(sharedB[0], sharedB[1]);
    }
    btTriangleInfo* info = seams.find(hashA);
    if (!info) {
        seams.insert(hashA, btTriangleInfo());
        info = seams.find(hashA);
    }
    const int sumA = sharedA[0] + sharedA[1];
    const int otherA = 3 - sumA;
    const int otherB = 3 - (sharedB[0] + sharedB[1]);
    btVector3 edge(a[sharedA[1]] - a[sharedA[0]]);
    const btVector3 normalA = Normal(a[0], a[1], a[2]);
    const btVector3 normalB = Normal(b[sharedB[1]], b[sharedB[0]], b[otherB]);
    edge.normalize();
    btVector3 edgeCrossA = edge.cross(normalA).normalize();
    if (edgeCrossA.dot(a[otherA] - a[sharedA[0]]) < 0) edgeCrossA *= -1;
    btVector3 edgeCrossB = edge.cross(normalB).normalize();
    if (edgeCrossB.dot(b[otherB] - b[sharedB[0]]) < 0) edgeCrossB *= -1;

    btVector3 calculatedEdge = edgeCrossA.cross(edgeCrossB);
    btScalar correctedAngle(0);
    bool convex = false;
    if (!(calculatedEdge.length2() < seams.m_planarEpsilon)) {  // flat: no angle
        calculatedEdge.normalize();
        btVector3 calculatedNormalA = calculatedEdge.cross(edgeCrossA);
        calculatedNormalA.normalize();
        const btScalar angle = AngleAbout(calculatedNormalA, edgeCrossA, edgeCrossB);
        const btScalar folded = SIMD_PI - angle;
        convex = normalA.dot(edgeCrossB) < 0.;
        correctedAngle = convex ? folded : -folded;
    }
    // Which of the three edges; Bullet turns about V0 - V1, V2 - V0 or V1 - V2.
    btVector3 axis = a[0] - a[1];
    btScalar* angleOut = &info->m_edgeV0V1Angle;
    int convexFlag = TRI_INFO_V0V1_CONVEX, swapFlag = TRI_INFO_V0V1_SWAP_NORMALB;
    if (sumA == 2) {
        axis = a[2] - a[0];
        angleOut = &info->m_edgeV2V0Angle;
        convexFlag = TRI_INFO_V2V0_CONVEX, swapFlag = TRI_INFO_V2V0_SWAP_NORMALB;
    } else if (sumA == 3) {
        axis = a[1] - a[2];
        angleOut = &info->m_edgeV1V2Angle;
        convexFlag = TRI_INFO_V1V2_CONVEX, swapFlag = TRI_INFO_V1V2_SWAP_NORMALB;
    }
    // Turned by no angle about an edge of some length, A's normal comes back as it was, bit for bit but
    // for the sign of a zero, which no comparison below sees: a flat seam needs no turning.
    const bool unturned = correctedAngle == 0 && axis.length() > 0;
    const btVector3 computedNormalB = unturned ? normalA : quatRotate(btQuaternion(axis, -correctedAngle), normalA);
    if (computedNormalB.dot(normalB) < 0) info->m_flags |= swapFlag;
    *angleOut = -correctedAngle;
    if (convex) info->m_flags |= convexFlag;
}

int HashOf(int part, int triangle) { return (part << (31 - MAX_NUM_PARTS_IN_BITS)) | triangle; }

} // namespace

void BuildMeshSeams(btBvhTriangleMeshShape& shape, btTriangleInfoMap& seams) {
    if (shape.getTriangleInfoMap()) return;
    shape.setTriangleInfoMap(&seams);
    btStridingMeshInterface& mesh = *shape.getMeshInterface();
    const btVector3 scaling = mesh.getScaling();
    constexpr int part = 0;  // the shape factory gives every mesh one part of float corners and int indices
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, triangleCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase, indexStride,
                                          triangleCount, indexType, part);
    std::vector<btVector3> corners(static_cast<std::size_t>(triangleCount) * 3);
    for (int t = 0; t < triangleCount; ++t) {
        const auto* index = reinterpret_cast<const unsigned int*>(indexBase + static_cast<std::size_t>(t) * indexStride);
        for (int j = 0; j < 3; ++j) {
            const auto* p = reinterpret_cast<const float*>(vertexBase + static_cast<std::size_t>(index[j]) * vertexStride);
            corners[static_cast<std::size_t>(t) * 3 + j] =
                btVector3(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
        }
    }
    mesh.unLockReadOnlyVertexBase(part);

    // Bullet meets a triangle's neighbours in the order of the tree's leaves; where two neighbours share
    // the same edge the later one's angle stands, so they are taken in that order here too.
    std::vector<int> leafOrder(static_cast<std::size_t>(triangleCount), 0);
    const QuantizedNodeArray& nodes = shape.getOptimizedBvh()->getQuantizedNodeArray();
    const int nodeCount = nodes.size() == 0 ? 0 : nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0, leaf = 0; i < nodeCount; ++i)
        if (nodes[i].isLeafNode()) leafOrder[static_cast<std::size_t>(nodes[i].getTriangleIndex())] = leaf++;

    // The corners sorted by their cell's key: the corners of one cell stand together.
    const std::size_t cornerCount = corners.size();
    std::vector<CornerCell> cells;
    cells.reserve(cornerCount);
    std::vector<std::pair<std::uint64_t, int>> filed(cornerCount);
    for (std::size_t c = 0; c < cornerCount; ++c) {
        cells.emplace_back(corners[c]);
        filed[c] = {cells.back().Home(), static_cast<int>(c)};
    }
    std::sort(filed.begin(), filed.end());
    // Where each corner's cell starts and ends among the filed corners.
    std::vector<int> cellBegin(cornerCount), cellEnd(cornerCount);
    for (std::size_t k = 0; k < cornerCount;) {
        std::size_t end = k + 1;
        while (end < cornerCount && filed[end].first == filed[k].first) ++end;
        for (std::size_t i = k; i < end; ++i) {
            cellBegin[static_cast<std::size_t>(filed[i].second)] = static_cast<int>(k);
            cellEnd[static_cast<std::size_t>(filed[i].second)] = static_cast<int>(end);
        }
        k = end;
    }
    std::vector<int> triangleAtLeaf(static_cast<std::size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) triangleAtLeaf[static_cast<std::size_t>(leafOrder[static_cast<std::size_t>(t)])] = t;

    std::vector<char> sliver(static_cast<std::size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) sliver[static_cast<std::size_t>(t)] = Sliver(&corners[static_cast<std::size_t>(t) * 3], seams);

    // Each triangle's neighbours: every triangle with a corner in a cell one of its corners may share,
    // met once for each such pair of corners. Met once, a triangle cannot share an edge; met twice or
    // more, it is tested, in the order of the tree's leaves.
    std::vector<int> metBy(static_cast<std::size_t>(triangleCount), -1);
    std::vector<std::uint8_t> timesMet(static_cast<std::size_t>(triangleCount), 0);
    std::vector<int> twice;
    auto meetCell = [&](int begin, int end, int self) {
        for (int k = begin; k < end; ++k) {
            const auto other = static_cast<std::size_t>(filed[static_cast<std::size_t>(k)].second / 3);
            if (static_cast<int>(other) == self) continue;
            if (metBy[other] != self) {
                metBy[other] = self;
                timesMet[other] = 1;
            } else if (timesMet[other] == 1) {
                timesMet[other] = 2;
                twice.push_back(leafOrder[other]);
            }
        }
    };
    for (int t = 0; t < triangleCount; ++t) {
        if (sliver[static_cast<std::size_t>(t)]) continue;
        twice.clear();
        for (int j = 0; j < 3; ++j) {
            const std::size_t c = static_cast<std::size_t>(t) * 3 + j;
            meetCell(cellBegin[c], cellEnd[c], t);
            const CornerCell& near = cells[c];
            if (!near.NearABorder()) continue;
            for (int dx = near.lo[0]; dx <= near.hi[0]; ++dx)
                for (int dy = near.lo[1]; dy <= near.hi[1]; ++dy)
                    for (int dz = near.lo[2]; dz <= near.hi[2]; ++dz) {
                        if (dx == 0 && dy == 0 && dz == 0) continue;
                        const std::uint64_t key = CellKey(near.cell[0] + dx, near.cell[1] + dy, near.cell[2] + dz);
                        const auto first = std::lower_bound(filed.begin(), filed.end(), std::pair<std::uint64_t, int>{key, -1});
                        if (first == filed.end() || first->first != key) continue;
                        const auto at = static_cast<std::size_t>(first->second);
                        // The home cell's key again (two cells sharing a key) is not met twice.
                        if (cellBegin[at] != cellBegin[c]) meetCell(cellBegin[at], cellEnd[at], t);
                    }
        }
        std::sort(twice.begin(), twice.end());
        for (int leaf : twice) {
            const int other = triangleAtLeaf[static_cast<std::size_t>(leaf)];
            if (!sliver[static_cast<std::size_t>(other)])
                LearnFromNeighbour(&corners[static_cast<std::size_t>(t) * 3], &corners[static_cast<std::size_t>(other) * 3],
                                   HashOf(part, t), seams);
        }
    }
}

} // namespace wc::bullet
