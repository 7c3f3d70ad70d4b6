/*
 * Splits its rectangle into a saturation-value square and a hue strip, with one split serving both
 * drawing and picking. A press decides which of the two areas the pointer works, and later drags
 * stay with it. Each pick writes the fields, then Report sends the colour to the listeners and
 * after them to the bound calls. Paint works from the fields alone, so a colour set by code shows
 * the next time it is drawn.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiPainter.h"

namespace wc {
namespace {

struct Areas {
    ScreenRect square;
    ScreenRect strip;
};

// At width 200 and a share of 0.16 the strip takes 32, the gap 8 and the square the remaining 160.
// The share is clamped to 0.05..0.5, so both areas keep some width.
Areas Split(const ScreenRect& r, float stripShare) {
    const float gap = r.width() * 0.04f;
    const float strip = r.width() * std::clamp(stripShare, 0.05f, 0.5f);
    return Areas{ScreenRect{r.min, {r.max.x - strip - gap, r.max.y}}, ScreenRect{{r.max.x - strip, r.min.y}, r.max}};
}

} // namespace

void ColorPicker::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("hue", hue);
    r.Field("saturation", saturation);
    r.Field("value", value);
    r.Field("hueStripWidth", hueStripWidth);
    r.Field("onColorChanged", onColorChangedCalls);
    r.Op("Apply", &ColorPicker::Apply);
}

Rgba ColorPicker::color() const { return HsvToRgb(Hsv{hue, saturation, value}); }

// A grey carries no hue, so setting one moves the hue to 0.
void ColorPicker::SetColor(Rgba c) { SetHsv(RgbToHsv(c)); }

void ColorPicker::SetHsv(Hsv hsv) {
    hue = std::clamp(hsv.h, 0.0f, 1.0f);
    saturation = std::clamp(hsv.s, 0.0f, 1.0f);
    value = std::clamp(hsv.v, 0.0f, 1.0f);
}

void ColorPicker::Apply() { Report(); }

void ColorPicker::Report() {
    const Rgba c = color();
    onColorChanged.Invoke(c);
    const Json j = Json::array({c.r, c.g, c.b, c.a});
    const std::string where = gameObject().path() + " onColorChanged";
    InvokeUiActions(actions_.Get(onColorChangedCalls, where), gameObject().scene(), where, &j);
}

void ColorPicker::OnPointerDown(const PointerEventData& e) {
    UIRect* r = rect();
    if (!r) return;
    // A press in the gap counts as the square, where saturation clamps to 1.
    draggingHue_ = Split(r->screenRect(), hueStripWidth).strip.Contains(e.position);
    Pick(e.position);
}

void ColorPicker::OnDrag(const PointerEventData& e) { Pick(e.position); }

void ColorPicker::Pick(Vec2 p) {
    UIRect* r = rect();
    if (!r) return;
    const Areas a = Split(r->screenRect(), hueStripWidth);
    if (draggingHue_) {
        // Red at the top of the strip, going through the rainbow downwards.
        hue = std::clamp((a.strip.max.y - p.y) / std::max(1.0f, a.strip.height()), 0.0f, 1.0f);
    } else {
        // Clamping lets a finger slide past the edges and hold the end value; the floor of 1 on
        // the size keeps an empty area from dividing by zero.
        saturation = std::clamp((p.x - a.square.min.x) / std::max(1.0f, a.square.width()), 0.0f, 1.0f);
        value = std::clamp((p.y - a.square.min.y) / std::max(1.0f, a.square.height()), 0.0f, 1.0f);
    }
    Report();
}

void ColorPicker::Paint(UiPainter& p, const ScreenRect& rect, float scale) {
    const float alpha = drawColor().a;
    const Areas a = Split(rect, hueStripWidth);
    Rgba pure = HsvToRgb(Hsv{hue, 1, 1});
    pure.a = alpha;
    const Rgba black{0, 0, 0, alpha}, white{1, 1, 1, alpha};
    // Bilinear corners give exactly v * lerp(white, hue, s): the square shows the true colours.
    p.FillGradient(a.square, black, black, pure, white);
    // Within each sixth of the hue circle just one channel changes, and linearly, so six
    // two-colour gradients show the strip exactly. The last band ends at hue 1, which wraps to
    // red.
    constexpr int kBands = 6;
    for (int i = 0; i < kBands; ++i) {
        const float h0 = static_cast<float>(i) / kBands, h1 = static_cast<float>(i + 1) / kBands;
        Rgba top = HsvToRgb(Hsv{h0, 1, 1}), bottom = HsvToRgb(Hsv{h1, 1, 1});
        top.a = bottom.a = alpha;
        const float y1 = a.strip.max.y - a.strip.height() * h0, y0 = a.strip.max.y - a.strip.height() * h1;
        p.FillGradient(ScreenRect{{a.strip.min.x, y0}, {a.strip.max.x, y1}}, bottom, bottom, top, top);
    }
    const Vec2 mark{a.square.min.x + a.square.width() * saturation, a.square.min.y + a.square.height() * value};
    p.StrokeCircle(mark, 9 * scale, Rgba{1, 1, 1, alpha}, 3 * scale);
    p.StrokeCircle(mark, 12 * scale, Rgba{0, 0, 0, 0.6f * alpha}, 1.5f * scale);
    const float hy = a.strip.max.y - a.strip.height() * hue;
    p.StrokeRect(ScreenRect{{a.strip.min.x - 3 * scale, hy - 4 * scale}, {a.strip.max.x + 3 * scale, hy + 4 * scale}},
                 Rgba{1, 1, 1, alpha}, 2 * scale, 2.5f * scale);
}

WC_REGISTER_COMPONENT(ColorPicker)

} // namespace wc
