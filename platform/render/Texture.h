#pragma once
// An RGBA picture with 8 bits per channel, rows from the bottom up (as GL and screen read-backs have
// them). A texture with mipmaps is drawn from a chain of halved copies; the global texture limit drops
// the largest levels of every texture (the graphics menu's texture quality).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/render/ResourceSerial.h"

namespace wc {

enum class TextureWrap : int { Repeat, Clamp };

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class Texture {
public:
    std::string name;
    bool mipmaps = true;
    TextureWrap wrap = TextureWrap::Repeat;
    // Nearest-neighbour sampling, for pixel-art icons.
    bool pointFilter = false;

    // Throws std::invalid_argument for a size below 1 or above 8192.
    Texture(std::string name, int width, int height, Rgba fill = Rgba{});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    Rgba GetPixel(int x, int y) const;
    // Inline: painting a texture by code sets every pixel.
    void SetPixel(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        p[0] = Byte(c.r);
        p[1] = Byte(c.g);
        p[2] = Byte(c.b);
        p[3] = Byte(c.a);
    }
    // After changing pixels: the next frame uploads them again.
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }
    std::uint64_t serial() const { return serial_.value(); }

    // Level 0 is the picture itself; each further level halves both sides (to 1) with a box filter.
    std::vector<MipLevel> BuildMipChain() const;
    int mipCount() const;

private:
    // A channel to 0..255, rounding half away from zero. Rounding in double is exact for every float here
    // (the sum needs 25 bits) and gives what std::lround gives, NaN included, without a library call.
    static std::uint8_t Byte(float v) {
        const float scaled = (v < 0 ? 0.0f : (v > 1 ? 1.0f : v)) * 255.0f;
        return scaled >= 0 ? static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5)) : 0;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    ResourceSerial serial_;
};

} // namespace wc
