/*
 * Reads the current renderer's frame back into memory and writes pictures as PNG files. Without a
 * renderer the capture is 0 x 0, which SavePng refuses, so the two can be chained without a check.
 */
#include "platform/render/ScreenCapture.h"

#include <algorithm>
#include <stb_image_write.h>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace wc {

Rgba RgbImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgba{0, 0, 0, 0};
    // Three bytes a pixel: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    return Rgba::FromBytes(p[0], p[1], p[2]);
}

RgbImage ScreenCapture::CaptureScreenAsImage() {
    Renderer* r = Renderer::current();
    return r ? r->ReadFrame() : RgbImage{};
}

bool ScreenCapture::SavePng(const RgbImage& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("screenshot " + file.string() + ": there is no picture (no window has drawn a frame)");
        return false;
    }
    // Taking an error code stops a failed folder creation from throwing; the write below then
    // fails and is logged.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    // PNG rows go top first; the read-back starts at the bottom.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + (image.height - 1 - y) * stride, stride, flipped.data() + y * stride);
    const int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 3, flipped.data(), static_cast<int>(stride));
    if (!ok) Log::Error("screenshot " + file.string() + ": cannot write the file");
    return ok != 0;
}

} // namespace wc
