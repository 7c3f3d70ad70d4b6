#pragma once
// Merges the static renderers into one mesh per material and per block of the city, in world space, so
// a whole district draws in a few calls. Rebuilt when static renderers come, go or change materials;
// a static object that moves keeps being drawn where it was batched.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"

namespace wc {

class Material;
class Mesh;
class MeshRenderer;

class StaticBatcher {
public:
    // Side of the square blocks the batches are cut into, metres; blocks outside the view are skipped.
    static constexpr float kCellSize = 64;

    struct Batch {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        Bounds bounds;
        bool castShadows = true;
        bool receiveShadows = true;
    };

    // Rebuilds when the set of static renderers changed since the last call; true when it did.
    bool Update(const std::vector<MeshRenderer*>& staticRenderers);
    const std::vector<Batch>& batches() const { return batches_; }

private:
    std::uint64_t generation_ = 0;
    std::uint64_t membership_ = 0;
    std::vector<Batch> batches_;
};

} // namespace wc
