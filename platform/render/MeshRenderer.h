#pragma once
// Draws a mesh with one material per sub-mesh (the list is ordered like the sub-meshes). `isStatic`
// marks geometry that never moves: the renderer merges it into a few large batches per material.
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"

namespace wc {

class Material;
class Mesh;

class MeshRenderer final : public Component {
    WC_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    // Shared with every renderer that has the same material: painting one paints all.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool enabled = true;
    bool castShadows = true;
    bool receiveShadows = true;
    bool isStatic = false;

    void Reflect(Reflector& r) override;

    // This renderer's own copies of its materials, made on first use, so that changing them changes
    // only this renderer.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    // The first material (nullptr when there is none).
    Material* sharedMaterial() const;

    // The mesh's box moved into the world.
    Bounds worldBounds() const;
    // Every live, visible renderer of the active scene registers here (for the renderer's passes).
    static const std::vector<MeshRenderer*>& all();
    // Changes to the set of static renderers (added, removed, shown, hidden) bump this.
    static std::uint64_t staticGeneration();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    std::unordered_set<const Material*> own_;
};

} // namespace wc
