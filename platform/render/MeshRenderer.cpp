/*
 * Keeps the list of active mesh renderers and a counter that tells when static geometry has to be
 * rebuilt. Activation adds a renderer to the list and deactivation takes it out; static ones also
 * raise the counter, as does replacing their materials through SetMaterials. Writing the public
 * fields directly does not raise it.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace wc {
namespace {
// The pointers do not own their renderers, so each must leave the list before it is destroyed.
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
std::uint64_t& StaticGeneration() {
    static std::uint64_t generation = 1;
    return generation;
}
} // namespace

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("mesh", mesh);
    r.Field("materials", sharedMaterials);
    r.Field("enabled", enabled);
    r.Field("castShadows", castShadows);
    r.Field("receiveShadows", receiveShadows);
    r.Field("isStatic", isStatic);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (auto& m : sharedMaterials) {
        // The copy replaces the shared material in the list itself, and own_ remembers it so that
        // a second call does not copy it again. Empty slots stay empty.
        if (!m || own_.contains(m.get())) continue;
        m = std::make_shared<Material>(*m);
        own_.insert(m.get());
    }
    return sharedMaterials;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    sharedMaterials = std::move(list);
    if (isStatic) ++StaticGeneration();
}

Material* MeshRenderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }

Bounds MeshRenderer::worldBounds() const {
    Bounds out;
    if (!mesh || mesh->bounds().empty) return out;
    const Bounds& b = mesh->bounds();
    const Transform& t = transform();
    // All eight corners are needed because a rotation can make any of them the outermost. The bits
    // of i choose the sides: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        out.Encapsulate(t.TransformPoint(corner));
    }
    return out;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }
std::uint64_t MeshRenderer::staticGeneration() { return StaticGeneration(); }

void MeshRenderer::OnActivated() {
    Registry().push_back(this);
    if (isStatic) ++StaticGeneration();
}

void MeshRenderer::OnDeactivated() {
    std::erase(Registry(), this);
    if (isStatic) ++StaticGeneration();
}

void MeshRenderer::OnRemoved() {
    // A renderer that is already deactivated is skipped, so the counter does not rise a second
    // time.
    if (std::find(Registry().begin(), Registry().end(), this) != Registry().end()) OnDeactivated();
}

WC_REGISTER_COMPONENT(MeshRenderer)

} // namespace wc
