#pragma once
// A colour of four floats in 0..1 (white by default, as a fresh material is).

namespace wc {

struct Rgba {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Channels from 0..255, divided in single precision; values outside 0..255 are held at the ends so a
    // damaged saved colour still paints a real colour.
    static constexpr Rgba FromBytes(int r, int g, int b, int a = 255) {
        return {Channel(r), Channel(g), Channel(b), Channel(a)};
    }
    static constexpr Rgba Lerp(Rgba x, Rgba y, float t) {
        const float c = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * c, x.g + (y.g - x.g) * c, x.b + (y.b - x.b) * c, x.a + (y.a - x.a) * c};
    }
    friend constexpr bool operator==(Rgba, Rgba) = default;

private:
    static constexpr float Channel(int v) { return static_cast<float>(v < 0 ? 0 : (v > 255 ? 255 : v)) / 255.0f; }
};

}  // namespace wc
