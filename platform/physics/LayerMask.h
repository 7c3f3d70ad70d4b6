#pragma once
// Layer names, as the project's designer data gives them, and masks built from names.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wc {

class LayerMask {
public:
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    // Unknown names are left out of the mask, with a warning that names them.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    // Layer 0 is "Default" and layer 2 "IgnoreRaycast"; the rest are named by the game's data. A name
    // already used by another layer, or a layer outside 0..31, is refused with an error.
    static bool SetLayerName(int layer, std::string name);
};

} // namespace wc
