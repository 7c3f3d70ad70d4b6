#pragma once
// Hue, saturation and value, each 0..1, and back to red, green and blue.
#include "platform/math/Rgba.h"

namespace wc {

struct Hsv {
    float h = 0;
    float s = 0;
    float v = 0;
};

// Alpha is ignored; a grey has hue 0.
Hsv RgbToHsv(Rgba c);
// Alpha 1.
Rgba HsvToRgb(Hsv hsv);

} // namespace wc
