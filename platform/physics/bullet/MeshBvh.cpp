#include "platform/physics/bullet/MeshBvh.h"

#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include <utility>
#include <vector>

namespace wc::bullet {
namespace {

// Bullet's tree, filled by the same rules as its own builder's. Each triangle's centre and its box as
// an inner node merges it are computed once, not once a level.
class QuickBvh : public btOptimizedBvh {
public:
    void Build(btStridingMeshInterface& mesh, const btVector3& bounds_min, const btVector3& bounds_max) {
        m_useQuantization = true;
        setQuantizationValues(bounds_min, bounds_max);
        GatherLeaves(mesh);
        m_quantizedContiguousNodes.resize(2 * static_cast<int>(leaves_.size()));
        m_curNodeIndex = 0;
        Split(0, static_cast<int>(leaves_.size()));
        // A tree smaller than a subtree still needs the header of its one subtree.
        if (!m_SubtreeHeaders.size()) {
            btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
            subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
            subtree.m_rootNodeIndex = 0;
            subtree.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
        }
        m_subtreeHeaderCount = m_SubtreeHeaders.size();
        leaves_.clear();
        leaves_.shrink_to_fit();
    }

private:
    struct Leaf {
        btQuantizedBvhNode node;
        btVector3 centre;                  // of the quantised box, as the builder computes it
        unsigned short mergedMin[3] = {};  // the quantised box once more through unquantise and quantise,
        unsigned short mergedMax[3] = {};  // which is what an inner node's box grows by
    };

    struct LeafCallback : btInternalTriangleIndexCallback {
        QuickBvh& tree;
        explicit LeafCallback(QuickBvh& t) : tree(t) {}
        void internalProcessTriangleIndex(btVector3* triangle, int partId, int triangleIndex) override {
            tree.AddLeaf(triangle, partId, triangleIndex);
        }
    };

    void GatherLeaves(btStridingMeshInterface& mesh) {
        LeafCallback callback(*this);
        mesh.InternalProcessAllTriangles(&callback, m_bvhAabbMin, m_bvhAabbMax);
    }

    void AddLeaf(const btVector3* triangle, int partId, int triangleIndex) {
        btVector3 aabbMin(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
        btVector3 aabbMax(btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT));
        for (int j = 0; j < 3; ++j) {
            aabbMin.setMin(triangle[j]);
            aabbMax.setMax(triangle[j]);
        }
        // A flat triangle's box gets a little thickness, as Bullet gives it.
        const btScalar minDimension = btScalar(0.002), minHalfDimension = btScalar(0.001);
        for (int a = 0; a < 3; ++a)
            if (aabbMax[a] - aabbMin[a] < minDimension) {
                aabbMax[a] = aabbMax[a] + minHalfDimension;
                aabbMin[a] = aabbMin[a] - minHalfDimension;
            }
        Leaf& leaf = leaves_.emplace_back();
        quantize(&leaf.node.m_quantizedAabbMin[0], aabbMin, 0);
        quantize(&leaf.node.m_quantizedAabbMax[0], aabbMax, 1);
        leaf.node.m_escapeIndexOrTriangleIndex = (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex;
        const btVector3 lowest = unQuantize(&leaf.node.m_quantizedAabbMin[0]);
        const btVector3 highest = unQuantize(&leaf.node.m_quantizedAabbMax[0]);
        leaf.centre = btScalar(0.5) * (highest + lowest);
        quantize(leaf.mergedMin, lowest, 0);
        quantize(leaf.mergedMax, highest, 1);
    }

    // The mean of the centres and the axis along which they spread most.
    int SplitAxis(int start, int end, btVector3& means) const {
        const int count = end - start;
        means.setValue(0, 0, 0);
        for (int i = start; i < end; ++i) means += leaves_[static_cast<std::size_t>(i)].centre;
        means *= (btScalar(1.) / (btScalar)count);
        btVector3 variance(0, 0, 0);
        for (int i = start; i < end; ++i) {
            btVector3 diff2 = leaves_[static_cast<std::size_t>(i)].centre - means;
            diff2 = diff2 * diff2;
            variance += diff2;
        }
        variance *= (btScalar(1.) / ((btScalar)count - 1));
        return variance.maxAxis();
    }

    // Leaves beyond the mean first, the rest after; a lopsided cut falls back to the middle.
    int Partition(int start, int end, int axis, const btVector3& means) {
        const btScalar splitValue = means[axis];
        int split = start;
        for (int i = start; i < end; ++i)
            if (leaves_[static_cast<std::size_t>(i)].centre[axis] > splitValue) {
                std::swap(leaves_[static_cast<std::size_t>(i)], leaves_[static_cast<std::size_t>(split)]);
                ++split;
            }
        const int count = end - start, balanced = count / 3;
        if (split <= start + balanced || split >= end - 1 - balanced) split = start + (count >> 1);
        return split;
    }

    void Split(int start, int end) {
        const int first = m_curNodeIndex;
        if (end - start == 1) {
            m_quantizedContiguousNodes[m_curNodeIndex++] = leaves_[static_cast<std::size_t>(start)].node;
            return;
        }
        btVector3 means;
        const int axis = SplitAxis(start, end, means);
        const int split = Partition(start, end, axis, means);
        const int inner = m_curNodeIndex;
        btQuantizedBvhNode& node = m_quantizedContiguousNodes[inner];
        // Grown from an empty box, which quantisation can only say as the whole box turned inside out.
        quantize(&node.m_quantizedAabbMin[0], m_bvhAabbMax, 0);
        quantize(&node.m_quantizedAabbMax[0], m_bvhAabbMin, 1);
        for (int i = start; i < end; ++i) {
            const Leaf& leaf = leaves_[static_cast<std::size_t>(i)];
            for (int a = 0; a < 3; ++a) {
                if (node.m_quantizedAabbMin[a] > leaf.mergedMin[a]) node.m_quantizedAabbMin[a] = leaf.mergedMin[a];
                if (node.m_quantizedAabbMax[a] < leaf.mergedMax[a]) node.m_quantizedAabbMax[a] = leaf.mergedMax[a];
            }
        }
        ++m_curNodeIndex;
        const int left = m_curNodeIndex;
        Split(start, split);
        const int right = m_curNodeIndex;
        Split(split, end);
        const int escape = m_curNodeIndex - first;
        if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) updateSubtreeHeaders(left, right);
        setInternalNodeEscapeIndex(inner, escape);
    }

    std::vector<Leaf> leaves_;
};

} // namespace

std::unique_ptr<btOptimizedBvh> BuildMeshBvh(btBvhTriangleMeshShape& shape) {
    auto tree = std::make_unique<QuickBvh>();
    tree->Build(*shape.getMeshInterface(), shape.getLocalAabbMin(), shape.getLocalAabbMax());
    shape.setOptimizedBvh(tree.get());
    return tree;
}

} // namespace wc::bullet
