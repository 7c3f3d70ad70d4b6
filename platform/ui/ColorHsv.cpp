/*
 * Converts colours between RGB and HSV, with hue running once round the colour circle from 0 to 1.
 */
#include "platform/ui/ColorHsv.h"

#include <algorithm>
#include <cmath>

namespace wc {

Hsv RgbToHsv(Rgba c) {
    const float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float d = max - min;
    Hsv out{0, max > 0 ? d / max : 0, max};
    // A grey leaves here, before the divisions by `d`, which would be by zero.
    if (d <= 0) return out;
    float h = 0;
    if (max == r) h = (g - b) / d;
    else if (max == g) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    h /= 6;
    // Hues between magenta and red come out negative: {1, 0, 0.5} gives -0.083, moved up to 0.917.
    if (h < 0) h += 1;
    out.h = h;
    return out;
}

Rgba HsvToRgb(Hsv in) {
    // Hue wraps instead of clamping, so 1 is red again and -0.25 reads as 0.75.
    float h = in.h - std::floor(in.h);
    const float s = std::clamp(in.s, 0.0f, 1.0f), v = std::clamp(in.v, 0.0f, 1.0f);
    h *= 6;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

} // namespace wc
