#pragma once
// Textures painted by code, tiling seamlessly: road asphalt, concrete pavement, building windows and
// grass. Each takes a size (a power of two) and a seed, so the same seed paints the same picture.
#include <cstdint>
#include <memory>

#include "platform/math/Rgba.h"

namespace wc {

class Texture;

class TextureMaker {
public:
    static std::shared_ptr<Texture> Asphalt(int size = 256, std::uint32_t seed = 1);
    static std::shared_ptr<Texture> Concrete(int size = 256, std::uint32_t seed = 2);
    // A façade of `columns` x `rows` windows on a wall of colour `wall`; some windows are lit.
    static std::shared_ptr<Texture> Windows(int size = 256, int columns = 4, int rows = 4, Rgba wall = Rgba{0.78f, 0.74f, 0.68f, 1},
                                            std::uint32_t seed = 3);
    static std::shared_ptr<Texture> Grass(int size = 256, std::uint32_t seed = 4);
    static std::shared_ptr<Texture> Checker(int size = 64, Rgba a = Rgba{}, Rgba b = Rgba{0.2f, 0.2f, 0.2f, 1});
    static std::shared_ptr<Texture> White();
};

} // namespace wc
