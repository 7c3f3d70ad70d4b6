#include "platform/physics/bullet/MeshBounds.h"

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransform.h>

namespace wc::bullet {

void PremakeMeshBounds(btTriangleIndexVertexArray& mesh) {
    const btIndexedMesh& part = mesh.getIndexedMeshArray()[0];
    const btVector3 scaling = mesh.getScaling();
    // Bullet finds each face of the box as the first corner furthest along that axis, the axis turned
    // through an identity basis, and adds the shape's margin, which is still zero while it is built.
    btTransform identity;
    identity.setIdentity();
    btVector3 direction[6];
    btScalar furthest[6];
    btVector3 corner[6];
    for (int d = 0; d < 6; ++d) {
        btVector3 axis(0, 0, 0);
        axis[d / 2] = d % 2 ? btScalar(-1) : btScalar(1);
        direction[d] = axis * identity.getBasis();
        furthest[d] = btScalar(-BT_LARGE_FLOAT);
        corner[d] = btVector3(0, 0, 0);
    }
    const btVector3 everywhere(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
    for (int t = 0; t < part.m_numTriangles; ++t) {
        const auto* index = reinterpret_cast<const unsigned int*>(part.m_triangleIndexBase + static_cast<std::size_t>(t) * part.m_triangleIndexStride);
        btVector3 triangle[3];
        for (int j = 0; j < 3; ++j) {
            const auto* p = reinterpret_cast<const float*>(part.m_vertexBase + static_cast<std::size_t>(index[j]) * part.m_vertexStride);
            triangle[j].setValue(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
        }
        // Bullet's sweep only meets triangles inside its (all but endless) box.
        if (!TestTriangleAgainstAabb2(triangle, -everywhere, everywhere)) continue;
        for (const btVector3& v : triangle)
            for (int d = 0; d < 6; ++d) {
                const btScalar along = direction[d].dot(v);
                if (along > furthest[d]) {
                    furthest[d] = along;
                    corner[d] = v;
                }
            }
    }
    constexpr btScalar margin = 0;
    btVector3 min, max;
    for (int a = 0; a < 3; ++a) {
        max[a] = corner[2 * a][a] + margin;
        min[a] = corner[2 * a + 1][a] - margin;
    }
    mesh.setPremadeAabb(min, max);
}

} // namespace wc::bullet
