/*
 * Copies the triangles of the given renderers into merged world-space meshes. Update compares a
 * fingerprint of its input with the previous one and returns early when both match; otherwise it
 * discards every batch and builds them anew. Each sub-mesh goes to the batch with its material,
 * cell and shadow flags, and its vertices are renumbered for that mesh. Bounds are taken last,
 * once the merged geometry is complete.
 */
#include "platform/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace wc {

bool StaticBatcher::Update(const std::vector<MeshRenderer*>& renderers) {
    // Which renderers are in: hiding one and showing another in the same frame changes it too.
    std::uint64_t membership = renderers.size();
    // Order counts in this hash, so the same renderers listed in another order also cause a
    // rebuild.
    for (const MeshRenderer* r : renderers) membership = membership * 1099511628211ull + r->instanceId();
    if (generation_ == MeshRenderer::staticGeneration() && membership_ == membership) return false;
    generation_ = MeshRenderer::staticGeneration();
    membership_ = membership;
    batches_.clear();

    using Key = std::tuple<const Material*, int, int, bool, bool>;
    // Holds positions in batches_ rather than pointers, because push_back can move the batches.
    std::map<Key, std::size_t> index;
    std::vector<int> remap;
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || r->sharedMaterials.empty()) continue;
        const Mesh& m = *r->mesh;
        const Transform& t = r->transform();
        const Vec3 p = t.position(), s = t.lossyScale();
        const Quat q = t.rotation();
        const bool mirrored = s.x * s.y * s.z < 0;
        const Vec3 c = r->worldBounds().center();
        // floor keeps cells equal across zero: x = -10 falls in cell -1 and x = 10 in cell 0,
        // where a plain cast would give 0 for both. The centre decides for the whole renderer, so
        // a batch can reach past its cell.
        const int cx = static_cast<int>(std::floor(c.x / kCellSize)), cz = static_cast<int>(std::floor(c.z / kCellSize));
        for (int sub = 0; sub < m.subMeshCount(); ++sub) {
            // Sub-meshes beyond the end of the material list use the last material.
            const auto& material = r->sharedMaterials[std::min<std::size_t>(sub, r->sharedMaterials.size() - 1)];
            if (!material) continue;
            const Key key{material.get(), cx, cz, r->castShadows, r->receiveShadows};
            auto [it, added] = index.emplace(key, batches_.size());
            if (added) batches_.push_back(Batch{std::make_shared<Mesh>("StaticBatch"), material, {}, r->castShadows, r->receiveShadows});
            Batch& b = batches_[it->second];
            Mesh& out = *b.mesh;
            const SubMesh range = m.subMesh(sub);
            const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(range.indexStart + range.indexCount, m.indices.size()));
            // Maps source vertices to merged ones, -1 meaning not copied yet. It starts afresh for
            // each sub-mesh, since the next one may go to another batch.
            remap.assign(m.vertices.size(), -1);
            for (std::uint32_t i = range.indexStart; i < end; ++i) {
                const std::uint32_t v = m.indices[i];
                if (v >= m.vertices.size()) continue;
                if (remap[v] < 0) {
                    remap[v] = static_cast<int>(out.vertices.size());
                    out.vertices.push_back(p + q * Vec3::Scale(m.vertices[v], s));
                    const Vec3 n = v < m.normals.size() ? m.normals[v] : Vec3::up();
                    // Normals scale by the inverse, or they would tilt off a stretched surface; a
                    // flattened axis gives 0 instead of a division by zero.
                    const Vec3 inv{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
                    out.normals.push_back((q * Vec3::Scale(n, inv)).normalized());
                    out.uv.push_back(v < m.uv.size() ? m.uv[v] : Vec2::zero());
                }
            }
            for (std::uint32_t i = range.indexStart; i + 2 < end; i += 3) {
                const std::uint32_t a = m.indices[i], bb = m.indices[i + 1], cc = m.indices[i + 2];
                if (a >= remap.size() || bb >= remap.size() || cc >= remap.size() || remap[a] < 0 || remap[bb] < 0 || remap[cc] < 0) continue;
                out.indices.push_back(static_cast<std::uint32_t>(remap[a]));
                // A negative scale product turns triangles inside out, so two corners swap to
                // restore the winding.
                out.indices.push_back(static_cast<std::uint32_t>(remap[mirrored ? cc : bb]));
                out.indices.push_back(static_cast<std::uint32_t>(remap[mirrored ? bb : cc]));
            }
        }
    }
    for (Batch& b : batches_) {
        b.mesh->MarkChanged();
        b.bounds = b.mesh->bounds();
    }
    return true;
}

} // namespace wc
