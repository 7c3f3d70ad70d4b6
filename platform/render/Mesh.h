#pragma once
// Triangles with normals and texture coordinates, split into sub-meshes (one per material of the
// renderer that draws it). Triangles wind clockwise seen from their front, as the frame is
// left-handed: for a triangle (a, b, c), Cross(b - a, c - a) points out of the front face.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Bounds.h"
#include "platform/render/ResourceSerial.h"

namespace wc {

struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> indices;
    // Empty: the whole index list is one sub-mesh.
    std::vector<SubMesh> subMeshes;

    explicit Mesh(std::string n = "Mesh") : name(std::move(n)) {}

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int i) const;
    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    void RecalculateBounds();
    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    // After changing the lists: recomputes the bounds and makes the next frame upload the mesh again.
    void MarkChanged();
    std::uint64_t version() const { return version_; }
    std::uint64_t serial() const { return serial_.value(); }

    // Frees the vertex and index lists of a mesh that is drawn from its GPU copy alone (a static batch):
    // the bounds and the sub-mesh ranges stay, the version does not change.
    void ReleaseCpuCopy();

    // Appends `other` moved by a pose and a scale, as one more sub-mesh or merged into the last.
    void Append(const Mesh& other, Vec3 position = Vec3::zero(), Quat rotation = Quat::identity(),
                Vec3 scale = Vec3::one(), bool asNewSubMesh = false);

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
    ResourceSerial serial_;
};

} // namespace wc
