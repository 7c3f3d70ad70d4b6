/*
 * Stores a material's float properties in a map by name, while colours and the texture are plain
 * members reached through reserved names.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"

namespace wc {

// Seeding both floats makes HasProperty true for them from the start.
Material::Material(std::string n, Rgba c) : name(std::move(n)), color(c), floats_{{"_Metallic", 0.0f}, {"_Glossiness", 0.5f}} {}

std::shared_ptr<Material> Material::Create(std::string name, Rgba color, float metallic, float glossiness) {
    auto m = std::make_shared<Material>(std::move(name), color);
    m->SetFloat("_Metallic", metallic);
    m->SetFloat("_Glossiness", glossiness);
    return m;
}

bool Material::HasProperty(std::string_view p) const {
    // "_MainTex" counts as present even when no texture is set.
    return p == "_Color" || p == "_EmissionColor" || p == "_MainTex" || floats_.find(p) != floats_.end();
}

float Material::GetFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view p, float value) {
    auto it = floats_.find(p);
    // Lookups compare the string_view directly; a string is built only for a new name.
    if (it == floats_.end()) floats_.emplace(std::string(p), value);
    else it->second = value;
}

Rgba Material::GetColor(std::string_view p) const {
    if (p == "_EmissionColor") return emission;
    // Names other than "_EmissionColor" all mean the main colour, here and in SetColor.
    return color;
}

void Material::SetColor(std::string_view p, Rgba value) {
    if (p == "_EmissionColor") emission = value;
    else color = value;
}

} // namespace wc
