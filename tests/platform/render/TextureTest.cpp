/*
 * Checks textures in memory, without a window: the chain of smaller copies, the painted patterns,
 * and the limits on quality settings. Patterns are compared pixel by pixel, both between equal
 * seeds and across the edge where a tile repeats. The quality settings are global, so their test
 * puts the defaults back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureMaker.h"

namespace wc {
namespace {

TEST(TextureTest, MipChainsHalveDownToOnePixelAndAverage) {
    const auto checker = TextureMaker::Checker(64, Rgba{1, 1, 1, 1}, Rgba{0, 0, 0, 1});
    const auto chain = checker->BuildMipChain();
    // Sizes 64, 32, 16, 8, 4, 2 and 1 make seven levels.
    ASSERT_EQ(chain.size(), 7u);
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_NEAR(chain.back().pixels[0], 128, 1) << "black and white average to grey";
    Texture wide("Wide", 64, 16);
    const auto w = wide.BuildMipChain();
    // The longer side sets the number of levels, and the shorter one stops at 1: 64 x 16, 32 x 8,
    // 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    ASSERT_EQ(w.size(), 7u);
    EXPECT_EQ(w[3].width, 8);
    EXPECT_EQ(w[3].height, 2);
    EXPECT_EQ(w[6].height, 1);
    wide.mipmaps = false;
    EXPECT_EQ(wide.BuildMipChain().size(), 1u);
    EXPECT_THROW(Texture("Huge", 0, 16), std::invalid_argument);
    EXPECT_THROW(Texture("Huge", 16, 100000), std::invalid_argument);
}

TEST(TextureTest, PaintedTexturesRepeatTheSameAndTileWithoutSeams) {
    struct Case { const char* name; std::shared_ptr<Texture> a, b, other; bool joints; };
    const Case cases[] = {
        {"asphalt", TextureMaker::Asphalt(128, 5), TextureMaker::Asphalt(128, 5), TextureMaker::Asphalt(128, 6), false},
        {"grass", TextureMaker::Grass(128, 5), TextureMaker::Grass(128, 5), TextureMaker::Grass(128, 6), false},
        // Concrete slabs have their joint on the tile's edge on purpose.
        {"concrete", TextureMaker::Concrete(128, 5), TextureMaker::Concrete(128, 5), TextureMaker::Concrete(128, 6), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->pixels(), c.b->pixels()) << c.name << ": the same seed paints the same";
        EXPECT_NE(c.a->pixels(), c.other->pixels()) << c.name;
        if (c.joints) continue;
        // Across the wrap (last column to first) the picture changes no more than between neighbours.
        auto columnStep = [&](int x0, int x1) {
            double d = 0;
            for (int y = 0; y < 128; ++y) {
                const Rgba p = c.a->GetPixel(x0, y), q = c.a->GetPixel(x1, y);
                d += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
            }
            return d / 128;
        };
        double inside = 0;
        // The loop covers 126 neighbouring pairs, from columns 1 and 2 up to 126 and 127, which
        // gives the usual change to measure the seam against.
        for (int x = 1; x < 127; ++x) inside += columnStep(x, x + 1);
        inside /= 126;
        // The fixed 0.02 leaves room for patterns that hardly vary: a usual step of 0.01 allows
        // 0.05 at the wrap.
        EXPECT_LT(columnStep(127, 0), inside * 3 + 0.02) << c.name << " shows a seam where it repeats";
    }
}

TEST(QualitySettingsTest, TheTextureLimitStaysInItsRange) {
    // Values outside 0 to 3 are pulled to the nearest end, not refused.
    for (auto [asked, held] : {std::pair{-1, 0}, {0, 0}, {2, 2}, {9, 3}}) {
        QualitySettings::SetMasterTextureLimit(asked);
        EXPECT_EQ(QualitySettings::masterTextureLimit(), held) << asked;
    }
    // Taken before the change, because the counter has to rise when a setting changes, even one
    // clamped to 0.
    const unsigned g = QualitySettings::generation();
    QualitySettings::SetShadowDistance(-5);
    EXPECT_EQ(QualitySettings::shadowDistance(), 0);
    EXPECT_GT(QualitySettings::generation(), g);
    // The loop left the limit at 3, which later tests in the same process would otherwise inherit.
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
}

} // namespace
} // namespace wc
