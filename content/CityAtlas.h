#pragma once
// Every static surface of the city samples one picture, cut into square tiles (asphalt, lanes,
// pavement, kerb, grass, roofs, façades of several colours, paints of parked cars), so one material
// draws a whole block in a single call.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

namespace wc {

class Material;
class Texture;

enum class CityTile : int {
    Asphalt, Lane, Crossing, Pavement, Kerb, Grass, Roof, Plaza, Leaves, Bark, Metal, Lamp, Concrete, Stairs,
    CanopyRed, Water, Glass, Tyre, Shopfront, Count
};

class CityAtlas {
public:
    static constexpr int kTilePixels = 128;
    static constexpr int kTilesPerSide = 8;

    // `facades`: wall colours of the building façades; `paints`: colours of the parked cars.
    CityAtlas(const std::vector<Rgba>& facades, const std::vector<Rgba>& paints);

    const std::shared_ptr<Material>& material() const { return material_; }
    int facadeCount() const { return facadeCount_; }
    int paintCount() const { return paintCount_; }

    // The texture coordinates of a point (u, v in 0..1) of a tile: half a texel in from the tile's edge,
    // so filtering stays inside it. Inline: the city asks for a few hundred thousand.
    Vec2 Uv(int tile, Vec2 local) const {
        constexpr float inset = 1.5f / kTilePixels;
        const float lu = inset + std::clamp(local.x, 0.0f, 1.0f) * (1 - 2 * inset);
        const float lv = inset + std::clamp(local.y, 0.0f, 1.0f) * (1 - 2 * inset);
        return Vec2{((tile % kTilesPerSide) + lu) / kTilesPerSide, ((tile / kTilesPerSide) + lv) / kTilesPerSide};
    }
    static int Of(CityTile t) { return static_cast<int>(t); }
    int Facade(int i) const { return Of(CityTile::Count) + i % facadeCount_; }
    int Paint(int i) const { return Of(CityTile::Count) + facadeCount_ + i % paintCount_; }

private:
    std::shared_ptr<Material> material_;
    int facadeCount_ = 1;
    int paintCount_ = 1;
};

} // namespace wc
