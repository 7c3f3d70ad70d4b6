#pragma once
// The rendered screen as an RGB picture (8 bits a channel, rows from the lower-left corner up), and
// PNG files of it.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/Rgba.h"

namespace wc {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3, bottom row first

    Rgba At(int x, int y) const;  // (0, 0) is the lower-left pixel
};

class ScreenCapture {
public:
    // The last frame the window drew, UI included; empty (0 x 0) when no window is open.
    static RgbImage CaptureScreenAsImage();
    // Writes a PNG (top row first, as image viewers expect); false with a logged reason on failure.
    static bool SavePng(const RgbImage& image, const std::filesystem::path& file);
};

} // namespace wc
