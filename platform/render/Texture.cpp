/*
 * Stores a picture as one tightly packed RGBA byte array and derives its smaller mip levels on the
 * CPU. The constructor fixes the size and fills the array; BuildMipChain then copies the current
 * pixels as level 0 and makes each level from the one before. The chain is not kept, so every call
 * computes it again.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wc {
namespace {
constexpr int kMaxSize = 8192;
} // namespace

Texture::Texture(std::string n, int width, int height, Rgba fill) : name(std::move(n)), width_(width), height_(height) {
    // Checked before the pixels are allocated, so a negative or huge size never reaches resize.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("texture \"" + name + "\": size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." + std::to_string(kMaxSize));
    const std::uint8_t c[4] = {Byte(fill.r), Byte(fill.g), Byte(fill.b), Byte(fill.a)};
    pixels_.resize(static_cast<std::size_t>(width) * height * 4);
    std::copy_n(c, 4, pixels_.begin());
    // The filled part doubles until it covers the picture.
    for (std::size_t done = 4; done < pixels_.size(); done *= 2)
        std::copy_n(pixels_.begin(), std::min(done, pixels_.size() - done), pixels_.begin() + static_cast<std::ptrdiff_t>(done));
}

// Coordinates outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
Rgba Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Rgba::FromBytes(p[0], p[1], p[2], p[3]);
}

// Counts halvings of the longer side: 256 x 64 takes 8 steps down to 1, which gives 9 levels.
int Texture::mipCount() const {
    int n = 1;
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++n;
    return mipmaps ? n : 1;
}

std::vector<MipLevel> Texture::BuildMipChain() const {
    std::vector<MipLevel> chain{MipLevel{width_, height_, pixels_}};
    const int count = mipCount();
    for (int level = 1; level < count; ++level) {
        // This reference points into chain, so it is valid only until the push_back that ends the
        // pass.
        const MipLevel& src = chain.back();
        MipLevel dst{std::max(1, src.width / 2), std::max(1, src.height / 2), {}};
        dst.pixels.resize(static_cast<std::size_t>(dst.width) * dst.height * 4);
        for (int y = 0; y < dst.height; ++y) {
            for (int x = 0; x < dst.width; ++x) {
                for (int ch = 0; ch < 4; ++ch) {
                    int sum = 0, n = 0;
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            // Once a side is down to 1, the clamp reads the same texel twice, so
                            // the average still has four samples.
                            const int sx = std::min(src.width - 1, x * 2 + dx), sy = std::min(src.height - 1, y * 2 + dy);
                            sum += src.pixels[(static_cast<std::size_t>(sy) * src.width + sx) * 4 + ch];
                            ++n;
                        }
                    }
                    // Adding half the divisor rounds to nearest: 10, 10, 11, 11 sum to 42 and give
                    // 44 / 4 = 11, not 10.
                    dst.pixels[(static_cast<std::size_t>(y) * dst.width + x) * 4 + ch] = static_cast<std::uint8_t>((sum + n / 2) / n);
                }
            }
        }
        chain.push_back(std::move(dst));
    }
    return chain;
}

} // namespace wc
