/*
 * Edits and combines triangle lists on the CPU. The version counter links them to the GPU:
 * MarkChanged raises it, and GpuCache uploads again when it sees a new number.
 */
#include "platform/render/Mesh.h"

namespace wc {

SubMesh Mesh::subMesh(int i) const {
    if (subMeshes.empty()) return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
    // An index out of range gives an empty range, so nothing is drawn.
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return SubMesh{};
    return subMeshes[i];
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds{};
    for (const Vec3& v : vertices) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3::zero());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives larger triangles more weight in the sum.
        const Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = n.normalized();
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

void Mesh::ReleaseCpuCopy() {
    // Without sub-meshes the range is worked out from the index list, so it is written down before
    // that list goes. MarkChanged must not follow, as it would rebuild the bounds from no
    // vertices.
    if (subMeshes.empty()) subMeshes.push_back(SubMesh{0, static_cast<std::uint32_t>(indices.size())});
    // swap, not clear: clear keeps the capacity.
    std::vector<Vec3>().swap(vertices);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uv);
    std::vector<std::uint32_t>().swap(indices);
}

void Mesh::Append(const Mesh& other, Vec3 position, Quat rotation, Vec3 scale, bool asNewSubMesh) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // A mirroring scale turns the faces inside out; swapping two corners turns them back.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    // Normals scale by the inverse to stay perpendicular: under scale (2, 1, 1), a slope's normal
    // (1, 1, 0) becomes (0.5, 1, 0) before normalising.
    const Vec3 inverseScale{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
    for (std::size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(position + rotation * Vec3::Scale(other.vertices[i], scale));
        const Vec3 n = i < other.normals.size() ? other.normals[i] : Vec3::up();
        normals.push_back((rotation * Vec3::Scale(n, inverseScale)).normalized());
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vec2::zero());
    }
    if (asNewSubMesh || subMeshes.empty()) {
        // Indices that had no sub-mesh get one first. With 6 old and 3 new indices, a new sub-mesh
        // gives {0, 6} and {6, 3}, a merge {0, 9}.
        if (subMeshes.empty() && !indices.empty()) subMeshes.push_back(SubMesh{0, static_cast<std::uint32_t>(indices.size())});
        if (asNewSubMesh || subMeshes.empty()) subMeshes.push_back(SubMesh{static_cast<std::uint32_t>(indices.size()), 0});
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
    subMeshes.back().indexCount = static_cast<std::uint32_t>(indices.size()) - subMeshes.back().indexStart;
    MarkChanged();
}

} // namespace wc
