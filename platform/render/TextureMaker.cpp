/*
 * Paints textures pixel by pixel on the CPU. The seeded painters share one scheme: clamp the size,
 * start a local Dice from the seed, take a slice of Perlin noise from the seed too, then mix broad
 * noise with per-pixel grain. The Dice is consumed in loop order, so adding, removing or
 * reordering a draw changes the rest of the picture. Colours may leave 0..1 on the way, because
 * SetPixel clamps them.
 */
#include "platform/render/TextureMaker.h"

#include <algorithm>
#include <cmath>
#include <stb_perlin.h>

#include "platform/render/Texture.h"

namespace wc {
namespace {

// A small deterministic generator so that painting never depends on the game's random stream.
class Dice {
public:
    // The multiplier spreads neighbouring seeds apart, and the + 1 turns seed 0 into state 1; a
    // xorshift state of zero would stay zero for good.
    explicit Dice(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The low 24 bits over 2^24 fit a float exactly, so the result can be 0 but never reaches
        // 1.
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }

private:
    std::uint32_t s_;
};

// Fractal noise in about -1..1 that tiles over u, v in 0..1.
float TiledNoise(float u, float v, int baseFrequency, int octaves, float z) {
    // Each octave doubles the frequency and halves the weight. Dividing by the summed weights,
    // 1.875 for four octaves, keeps the range independent of the octave count.
    float sum = 0, amp = 1, norm = 0;
    int f = baseFrequency;
    for (int o = 0; o < octaves; ++o) {
        // The noise repeats after f cells, exactly the span of u and v, which is what makes the
        // tile seamless. stb_perlin needs a power of two of at most 256 here, so baseFrequency
        // must be a power of two.
        const int wrap = std::min(f, 256);
        sum += amp * stb_perlin_noise3(u * f, v * f, z + o * 7.31f, wrap, wrap, 0);
        norm += amp;
        amp *= 0.5f;
        f *= 2;
    }
    return sum / norm;
}

// Scales brightness only; alpha is kept.
Rgba Shade(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a}; }

// The upper bound lies below the limit of Texture, so its constructor does not throw for a checked
// size.
int CheckedSize(int size) { return std::clamp(size, 8, 2048); }

} // namespace

std::shared_ptr<Texture> TextureMaker::Asphalt(int size, std::uint32_t seed) {
    size = CheckedSize(size);
    auto t = std::make_shared<Texture>("Asphalt", size, size);
    Dice dice(seed);
    // Picks the noise slice. Seeds 1 and 98 share a slice but still differ in their Dice draws.
    const float z = static_cast<float>(seed % 97);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            const float n = TiledNoise(u, v, 8, 4, z);
            float g = 0.24f + n * 0.05f;
            const float d = dice.Next();
            // About 2.5% of the pixels become stones and 3% pores; only these take a second draw,
            // for their strength.
            if (d > 0.975f) g += 0.12f * dice.Next();       // light stones of the aggregate
            else if (d < 0.03f) g -= 0.06f * dice.Next();   // pores
            const Rgba c{g, g * 0.99f, g * 1.02f, 1};
            t->SetPixel(x, y, c);
        }
    }
    return t;
}

std::shared_ptr<Texture> TextureMaker::Concrete(int size, std::uint32_t seed) {
    size = CheckedSize(size);
    auto t = std::make_shared<Texture>("Concrete", size, size);
    Dice dice(seed);
    const float z = static_cast<float>(seed % 89);
    // The joint is 2 pixels wide at size 256 and never thinner than 1.
    const int seam = std::max(1, size / 128);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // Broad stains plus a finer, weaker layer; the offset in z keeps the two from sharing
            // a slice.
            float g = 0.64f + TiledNoise(u, v, 4, 3, z) * 0.05f + TiledNoise(u, v, 32, 2, z + 3) * 0.025f;
            g += (dice.Next() - 0.5f) * 0.03f;
            // Slab joints on the tile's border, so repeated tiles make a grid of slabs.
            if (x < seam || y < seam) g *= 0.72f;
            t->SetPixel(x, y, Rgba{g * 1.01f, g, g * 0.97f, 1});
        }
    }
    return t;
}

std::shared_ptr<Texture> TextureMaker::Windows(int size, int columns, int rows, Rgba wall, std::uint32_t seed) {
    size = CheckedSize(size);
    columns = std::clamp(columns, 1, 32);
    rows = std::clamp(rows, 1, 32);
    auto t = std::make_shared<Texture>("Windows", size, size);
    Dice dice(seed);
    const float z = static_cast<float>(seed % 83);
    std::vector<int> lit(static_cast<std::size_t>(columns * rows));
    // One draw per window, made before painting, so all pixels of a pane agree on whether it is
    // lit.
    for (int& l : lit) l = dice.Next() < 0.22f ? 1 : 0;
    // Kept as floats because the size need not divide evenly: 3 columns at 256 are 85.33 pixels
    // each.
    const float cw = static_cast<float>(size) / columns, ch = static_cast<float>(size) / rows;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            const int cx = std::min(columns - 1, static_cast<int>(x / cw)), cy = std::min(rows - 1, static_cast<int>(y / ch));
            // Position within the cell as a fraction. With 4 columns at size 256, x = 100 is in
            // column 1 at 36 / 64 = 0.5625, inside the window.
            const float lx = (x - cx * cw) / cw, ly = (y - cy * ch) / ch;
            const bool inWindow = lx > 0.18f && lx < 0.82f && ly > 0.22f && ly < 0.84f;
            const bool inFrame = lx > 0.15f && lx < 0.85f && ly > 0.19f && ly < 0.87f;
            Rgba c;
            // The window rectangle lies within the frame rectangle, so it has to be tested first.
            if (inWindow) {
                if (lit[static_cast<std::size_t>(cy * columns + cx)]) {
                    c = Rgba{0.98f, 0.86f, 0.55f, 1};
                } else {
                    // Sky reflected in the glass: lighter at the top of each pane.
                    const float k = 0.35f + 0.35f * ((ly - 0.22f) / 0.62f);
                    c = Rgba{0.18f + 0.2f * k, 0.26f + 0.25f * k, 0.36f + 0.3f * k, 1};
                }
                if (std::fabs(lx - 0.5f) < 0.015f) c = Shade(c, 0.55f);  // the mullion
            } else if (inFrame) {
                c = Rgba{0.9f, 0.9f, 0.88f, 1};
            } else {
                // Only the wall between the windows is weathered: the noise is the costly part.
                c = Shade(wall, 1 + TiledNoise(u, v, 16, 2, z) * 0.06f);
                // Rows run from the bottom up, so this band sits low in the cell: rows 6 and 7 of
                // a 64-pixel storey.
                if (ly < 0.12f && ly > 0.08f) c = Shade(c, 0.8f);  // a ledge line under each storey
            }
            t->SetPixel(x, y, c);
        }
    }
    return t;
}

std::shared_ptr<Texture> TextureMaker::Grass(int size, std::uint32_t seed) {
    size = CheckedSize(size);
    auto t = std::make_shared<Texture>("Grass", size, size);
    Dice dice(seed);
    const float z = static_cast<float>(seed % 79);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            const float n = TiledNoise(u, v, 4, 4, z);
            const float fine = TiledNoise(u, v, 64, 1, z + 5);
            Rgba c{0.22f + n * 0.05f, 0.42f + n * 0.08f + fine * 0.04f, 0.13f + n * 0.03f, 1};
            // Random grain of 8% either way, the same factor for all three channels so the hue
            // holds.
            c = Shade(c, 0.92f + dice.Next() * 0.16f);
            t->SetPixel(x, y, c);
        }
    }
    // Blades: short strokes lighter or darker than the ground.
    const int blades = size * size / 24;
    // Runs after the ground is complete, since strokes scale the pixels already there; where
    // strokes cross, their factors multiply. Size 256 gets 65536 / 24 = 2730 blades.
    for (int i = 0; i < blades; ++i) {
        const int x = static_cast<int>(dice.Next() * size), y = static_cast<int>(dice.Next() * size);
        const int len = 2 + static_cast<int>(dice.Next() * 4);
        const float k = dice.Next() < 0.5f ? 0.8f : 1.2f;
        for (int j = 0; j < len; ++j) {
            // A stroke of 2 to 5 pixels shifts one column sideways after its third pixel. The
            // modulo carries it over the border to the opposite side, which keeps the tile
            // seamless.
            const int px = (x + j / 3) % size, py = (y + j) % size;
            t->SetPixel(px, py, Shade(t->GetPixel(px, py), k));
        }
    }
    return t;
}

std::shared_ptr<Texture> TextureMaker::Checker(int size, Rgba a, Rgba b) {
    size = CheckedSize(size);
    auto t = std::make_shared<Texture>("Checker", size, size);
    // Eight cells per side is an even number, so the colours keep alternating from one tile to the
    // next.
    const int cell = std::max(1, size / 8);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    return t;
}

// Built on the first call and shared by all callers, so painting on the result would change it for
// everyone.
std::shared_ptr<Texture> TextureMaker::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>("White", 4, 4);
        t->mipmaps = false;
        return t;
    }();
    return white;
}

} // namespace wc
