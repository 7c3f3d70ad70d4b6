/*
 * Translates between layer names and numbers through the name table in the shared PhysicsSettings,
 * and folds lists of names into bit masks. Lookups scan the table on each call, so a renamed layer
 * affects later lookups but not masks already built.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/bullet/PhysicsSettings.h"

namespace wc {
namespace {

using bullet::PhysicsSettings;

// Serves both GetMask overloads. Names on layers 0 and 2 give 1 | 4 = 5; an empty list, or one
// with only unknown names, gives 0, and duplicates change nothing.
template <class Names>
int MaskOf(const Names& names) {
    int mask = 0;
    for (const auto& name : names) {
        const int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("layer mask: no layer is named \"" + std::string(name) + "\"");
            continue;
        }
        mask |= 1 << layer;
    }
    return mask;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& names = PhysicsSettings::Get().names;
    for (int i = 0; i < Physics::kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Physics::kLayerCount) return {};
    return PhysicsSettings::Get().names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Physics::kLayerCount) {
        Log::Error("layer name \"" + name + "\": layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed. An empty name is looked up as -1, so it
    // passes too and clears the layer's name.
    if (existing >= 0 && existing != layer) {
        Log::Error("layer name \"" + name + "\" is already layer " + std::to_string(existing));
        return false;
    }
    PhysicsSettings::Get().names[layer] = std::move(name);
    return true;
}

} // namespace wc
