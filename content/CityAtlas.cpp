/*
 * Paints one square texture holding a grid of tiles for the city's surfaces and wraps it in a
 * single material. The constructor does the work once: generated textures are copied into tiles
 * byte for byte, and the rest are computed pixel by pixel from the tile's own u and v, with a
 * fixed hash for grain, so the same input paints the same picture. Façade and car paint tiles
 * follow the two colour lists, with a default tile where a list is empty.
 */
#include "content/CityAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureMaker.h"

namespace wc {
namespace {

constexpr int kTile = CityAtlas::kTilePixels;
constexpr int kSide = CityAtlas::kTilePixels * CityAtlas::kTilesPerSide;

// Scales the three colour channels and sets alpha to 1 whatever it was. There is no clamp here, so
// k above 1 brightens.
Rgba Shade(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, 1}; }

class Painter {
public:
    explicit Painter(Texture& atlas) : atlas_(atlas) {}

    // Byte for byte: a byte read as a colour and written back is the same byte.
    void Copy(int tile, const Texture& from) {
        // A tile number counts along rows. With 8 tiles per side of 256 pixels, tile 10 is column
        // 2, row 1, so its corner is at pixel (512, 256).
        const int ox = (tile % CityAtlas::kTilesPerSide) * kTile, oy = (tile / CityAtlas::kTilesPerSide) * kTile;
        const std::uint8_t* in = from.pixels().data();
        std::uint8_t* out = atlas_.pixels().data();
        // The source is wrapped by the remainders: one smaller than a tile repeats, a larger one
        // is cropped to its first kTile rows and columns. Both textures are taken to hold 4 bytes
        // per pixel.
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                std::copy_n(in + (static_cast<std::size_t>(y % from.height()) * from.width() + x % from.width()) * 4, 4,
                            out + (static_cast<std::size_t>(oy + y) * kSide + ox + x) * 4);
    }
    // Paints a tile pixel by pixel: f(x, y, u, v) with x, y the tile's own pixels and u, v in 0..1.
    template <class PixelOf>
    void Each(int tile, const PixelOf& f) {
        // u and v are taken at pixel centres, so they never reach 0 or 1: in a 256-pixel tile, x =
        // 0 gives u of about 0.002 and x = 255 about 0.998.
        const int ox = (tile % CityAtlas::kTilesPerSide) * kTile, oy = (tile / CityAtlas::kTilesPerSide) * kTile;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                atlas_.SetPixel(ox + x, oy + y, f(x, y, (x + 0.5f) / kTile, (y + 0.5f) / kTile));
    }
    Rgba At(int tile, int x, int y) const {
        return atlas_.GetPixel((tile % CityAtlas::kTilesPerSide) * kTile + x, (tile / CityAtlas::kTilesPerSide) * kTile + y);
    }

private:
    Texture& atlas_;
};

// A hash in 0..1 of a pixel, so the painted grain never depends on the game's random numbers.
float Grain(int x, int y, int salt) {
    // Unsigned arithmetic wraps on overflow by definition, which the mixing relies on; signed ints
    // would be undefined here. The low 16 bits divided by 65535 give 0 to 1 with both ends
    // possible. `salt` gives each tile kind its own pattern.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + static_cast<unsigned>(salt) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

} // namespace

CityAtlas::CityAtlas(const std::vector<Rgba>& facades, const std::vector<Rgba>& paints)
    : facadeCount_(std::max<int>(1, static_cast<int>(facades.size()))), paintCount_(std::max<int>(1, static_cast<int>(paints.size()))) {
    auto atlas = std::make_shared<Texture>("CityAtlas", kSide, kSide, Rgba{0.5f, 0.5f, 0.5f, 1});
    // Tiles repeat by being cut into pieces, never by wrapping: wrapping would bleed the next tile in.
    atlas->wrap = TextureWrap::Clamp;
    Painter p(*atlas);
    // Kept in a variable because the lane and crossing tiles sample it at the same pixels, so
    // their bare road matches the plain asphalt tile.
    const auto asphalt = TextureMaker::Asphalt(kTile, 7);
    p.Copy(Of(CityTile::Asphalt), *asphalt);
    // A lane tile spans a two-lane carriageway: edge lines at both sides, a dashed line down the middle.
    p.Each(Of(CityTile::Lane), [&](int x, int y, float u, float v) {
        // In a 256-pixel tile each edge line is 4 pixels wide and so is the middle one. The dash
        // fills v from 0.25 to 0.75, so tiles laid end to end show dashes and gaps of equal
        // length.
        Rgba c = asphalt->GetPixel(x, y);
        if (u < 0.016f || u > 0.984f) c = Rgba{0.82f, 0.82f, 0.78f, 1};
        if (std::fabs(u - 0.5f) < 0.008f && v > 0.25f && v < 0.75f) c = Rgba{0.93f, 0.78f, 0.2f, 1};
        return c;
    });
    p.Each(Of(CityTile::Crossing), [&](int x, int y, float u, float v) {
        Rgba c = asphalt->GetPixel(x, y);
        // Eight bars across the tile, each filling 55% of its eighth: u = 0.05 gives 0.4 and is
        // painted, u = 0.1 gives 0.8 and stays asphalt.
        if (std::fmod(u * 8, 1.0f) < 0.55f && v > 0.1f && v < 0.9f) c = Shade(Rgba{0.9f, 0.9f, 0.88f, 1}, 0.9f + 0.1f * Grain(x, y, 1));
        return c;
    });
    const auto concrete = TextureMaker::Concrete(kTile, 5);
    p.Copy(Of(CityTile::Pavement), *concrete);
    p.Each(Of(CityTile::Kerb), [&](int x, int y, float u, float v) {
        return Shade(Rgba{0.74f, 0.73f, 0.7f, 1}, (std::fmod(u * 4, 1.0f) < 0.03f ? 0.7f : 1.0f) * (0.94f + 0.06f * Grain(x, y, 2)));
    });
    p.Copy(Of(CityTile::Grass), *TextureMaker::Grass(kTile, 9));
    p.Each(Of(CityTile::Roof), [&](int x, int y, float u, float v) {
        return Shade(Rgba{0.36f, 0.35f, 0.34f, 1}, 0.85f + 0.2f * Grain(x, y, 3));
    });
    p.Each(Of(CityTile::Plaza), [&](int x, int y, float u, float v) {
        // u and v stay below 1, so cx and cy run 0 to 3 and make a 4 by 4 chequer. At u = 0.3, v =
        // 0.6 they are 1 and 2; the sum is odd, which picks the lighter stone.
        const int cx = static_cast<int>(u * 4), cy = static_cast<int>(v * 4);
        const bool joint = std::fmod(u * 4, 1.0f) < 0.04f || std::fmod(v * 4, 1.0f) < 0.04f;
        const Rgba stone = (cx + cy) % 2 ? Rgba{0.78f, 0.7f, 0.6f, 1} : Rgba{0.66f, 0.56f, 0.48f, 1};
        return Shade(stone, (joint ? 0.7f : 1.0f) * (0.93f + 0.07f * Grain(x, y, 4)));
    });
    p.Each(Of(CityTile::Leaves), [&](int x, int y, float u, float v) {
        // Integer division gives each 3 by 3 block one grain value, making clumps instead of
        // single-pixel noise. The bark below uses 2 by 8 blocks for streaks along v.
        return Shade(Rgba{0.2f, 0.42f, 0.16f, 1}, 0.75f + 0.45f * Grain(x / 3, y / 3, 5));
    });
    p.Each(Of(CityTile::Bark), [&](int x, int y, float u, float v) {
        return Shade(Rgba{0.36f, 0.25f, 0.16f, 1}, 0.8f + 0.3f * Grain(x / 2, y / 8, 6));
    });
    p.Each(Of(CityTile::Metal), [&](int x, int y, float u, float v) { return Rgba{0.28f, 0.3f, 0.32f, 1}; });
    p.Each(Of(CityTile::Lamp), [&](int x, int y, float u, float v) { return Rgba{1.0f, 0.95f, 0.75f, 1}; });
    p.Each(Of(CityTile::Concrete), [&](int x, int y, float u, float v) {
        return Shade(concrete->GetPixel(x, y), 0.92f + (std::fmod(v * 3, 1.0f) < 0.03f ? -0.2f : 0.0f));
    });
    p.Each(Of(CityTile::Stairs), [&](int x, int y, float u, float v) {
        return Shade(Rgba{0.72f, 0.7f, 0.66f, 1}, (v > 0.85f ? 1.1f : 0.9f) * (0.94f + 0.06f * Grain(x, y, 7)));
    });
    p.Each(Of(CityTile::CanopyRed), [&](int x, int y, float u, float v) {
        return v > 0.3f && v < 0.7f ? Rgba{0.95f, 0.95f, 0.95f, 1} : Rgba{0.8f, 0.12f, 0.1f, 1};
    });
    p.Each(Of(CityTile::Water), [&](int x, int y, float u, float v) {
        return Shade(Rgba{0.2f, 0.45f, 0.62f, 1}, 0.85f + 0.2f * Grain(x / 4, y / 2, 8));
    });
    p.Each(Of(CityTile::Glass), [&](int x, int y, float u, float v) { return Rgba{0.22f + 0.2f * v, 0.3f + 0.2f * v, 0.38f + 0.2f * v, 1}; });
    p.Each(Of(CityTile::Tyre), [&](int x, int y, float u, float v) { return Rgba{0.08f, 0.08f, 0.09f, 1}; });
    // A shop's ground floor: two wide windows with a door between them under a coloured fascia.
    p.Each(Of(CityTile::Shopfront), [&](int x, int y, float u, float v) {
        // `lu` restarts at the middle, giving each half its own frame. The first match wins, so
        // the order matters: fascia, frame, door, then glass. At u = 0.5 lu is 0, so a frame post
        // stands there, with the door colour on either side of it out to 0.07 from the middle.
        const float lu = std::fmod(u * 2, 1.0f);
        if (v > 0.78f) return Rgba{0.72f, 0.16f, 0.12f, 1};
        if (v > 0.74f || v < 0.06f || lu < 0.05f || lu > 0.95f) return Rgba{0.2f, 0.2f, 0.22f, 1};
        const bool door = std::fabs(u - 0.5f) < 0.07f;
        if (door) return Rgba{0.35f, 0.24f, 0.16f, 1};
        const float k = 0.5f + 0.5f * v;
        return Rgba{0.3f * k + 0.25f, 0.36f * k + 0.25f, 0.4f * k + 0.25f, 1};
    });
    for (int i = 0; i < facadeCount_; ++i) {
        // An empty list still gets one tile, as the count is at least 1; the empty test keeps
        // index 0 from being read from it. The paint loop below does the same.
        const Rgba wall = facades.empty() ? Rgba{0.78f, 0.74f, 0.68f, 1} : facades[static_cast<std::size_t>(i)];
        // A façade tile is four windows by four storeys.
        p.Copy(Facade(i), *TextureMaker::Windows(kTile, 4, 4, wall, 20u + static_cast<unsigned>(i)));
    }
    for (int i = 0; i < paintCount_; ++i) {
        const Rgba paint = paints.empty() ? Rgba{0.7f, 0.1f, 0.1f, 1} : paints[static_cast<std::size_t>(i)];
        // The upper band of a car's paint tile is its windows.
        p.Each(Paint(i), [&](int x, int y, float u, float v) {
            return v > 0.62f ? Rgba{0.14f, 0.18f, 0.22f, 1} : Shade(paint, 0.9f + 0.1f * v);
        });
    }
    // The white base colour leaves the painted colours untinted. The material takes over the
    // constructor's pointer to the atlas, and so keeps it alive.
    material_ = Material::Create("City", Rgba{1, 1, 1, 1}, 0, 0.25f);
    material_->mainTexture = std::move(atlas);
}

} // namespace wc
