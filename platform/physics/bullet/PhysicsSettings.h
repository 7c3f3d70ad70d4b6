#pragma once
// Settings every physics world shares (the project's physics settings): gravity, the layer matrix, layer
// names and whether queries see triggers. Worlds compare `version` to notice matrix changes.
#include <array>
#include <cstdint>
#include <string>

#include "platform/math/Vec3.h"

namespace wc::bullet {

struct PhysicsSettings {
    Vec3 gravity;
    bool queriesHitTriggers = true;
    // Bit b of row a: layers a and b collide.
    std::array<std::uint32_t, 32> matrix{};
    std::array<std::string, 32> names;
    std::uint64_t matrixVersion = 1;

    PhysicsSettings();
    bool Collide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }
    // Defined here so that the physics' inner loops read the settings without a call.
    static PhysicsSettings& Get() {
        static PhysicsSettings settings;
        return settings;
    }
};

} // namespace wc::bullet
