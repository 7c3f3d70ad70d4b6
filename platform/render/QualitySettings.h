#pragma once
// Global quality switches the graphics menu drives: the shadows (off, hard only, hard and soft), the
// shadow map's resolution and the distance shadows reach, and the texture limit (how many of the
// largest mipmap levels every texture drops: 0 is full resolution, 1 half, 2 a quarter).
namespace wc {

enum class ShadowQuality : int { Disable, HardOnly, All };
enum class ShadowResolution : int { Low, Medium, High, VeryHigh };

class QualitySettings {
public:
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
    static ShadowResolution shadowResolution();
    static void SetShadowResolution(ShadowResolution r);
    static float shadowDistance();
    static void SetShadowDistance(float metres);
    static int masterTextureLimit();
    // Clamped to 0..3.
    static void SetMasterTextureLimit(int levels);
    // Bumped on every change, so the renderer knows when to rebuild its shadow map or textures.
    static unsigned generation();
    // Shadow map side in texels for a resolution.
    static int ShadowMapSize(ShadowResolution r);
    static void Reset();
};

} // namespace wc
