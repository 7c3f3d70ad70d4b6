/*
 * Draws a sprite or a flat colour into the rectangle, whole or in part, with an optional border on
 * top. Linear fills shrink the rectangle, while a partial radial fill becomes a fan of triangles
 * round the centre. FillPolygon gives the outline of a fill, and Paint uses it for the radial
 * case.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiPainter.h"

namespace wc {

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("type", type);
    r.Field("fillMethod", fillMethod);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillClockwise", fillClockwise);
    r.Field("fillAmount", fillAmount);
    r.Field("cornerRadius", cornerRadius);
    r.Field("borderColor", borderColor);
    r.Field("borderWidth", borderWidth);
}

namespace {

// Origin 1 anchors the fill at the right or top edge, other values at the left or bottom. A
// quarter of 100..300 is 100..150, or 250..300 with origin 1.
ScreenRect LinearFill(const ScreenRect& r, FillMethod method, int origin, float amount) {
    ScreenRect f = r;
    if (method == FillMethod::Horizontal) {
        const float w = r.width() * amount;
        if (origin == 1) f.min.x = r.max.x - w;
        else f.max.x = r.min.x + w;
    } else {
        const float h = r.height() * amount;
        if (origin == 1) f.min.y = r.max.y - h;
        else f.max.y = r.min.y + h;
    }
    return f;
}

// Follows a ray from the centre to the nearer of the edges it meets. In a 200 by 100 rectangle at
// 45 degrees the side is 141 away and the top 71, so the point lies 50 right of and 50 above the
// centre.
Vec2 OnBoundary(const ScreenRect& r, float radians) {
    const Vec2 c = r.center();
    const float hw = r.width() * 0.5f, hh = r.height() * 0.5f;
    const float dx = std::cos(radians), dy = std::sin(radians);
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

std::vector<Vec2> Image::FillPolygon(const ScreenRect& rect, FillMethod method, int origin, bool clockwise,
                                     float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (method != FillMethod::Radial360) {
        const ScreenRect f = LinearFill(rect, method, origin, amount);
        return {f.min, {f.max.x, f.min.y}, f.max, {f.min.x, f.max.y}};
    }
    // Nothing swept means no polygon, and the divisions by `sweep` below never see zero.
    if (amount <= 0) return {};
    constexpr float kPi = std::numbers::pi_v<float>;
    const float start = kPi / 2 - (std::clamp(origin, 0, 3) * kPi / 2);  // top, right, bottom, left
    // y grows upwards, so clockwise is negative: a quarter from the top runs from 90 degrees to 0.
    const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    // Sample finely and add the corners the sweep passes, so the filled shape keeps the square's edges.
    std::vector<float> angles;
    constexpr int kSteps = 72;
    for (int i = 0; i <= kSteps; ++i) angles.push_back(start + sweep * i / kSteps);
    const float hw = rect.width() * 0.5f, hh = rect.height() * 0.5f;
    const float corner = std::atan2(hh, hw);
    for (float c : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) {
        // The sweep can reach from -3 pi to 2.5 pi, so each corner is tried in neighbouring turns
        // too. A nearly full clockwise sweep from the left finds the lower left corner two turns
        // back.
        for (int turn = -2; turn <= 2; ++turn) {
            const float a = c + turn * 2 * kPi;
            const float s = (a - start) / sweep;
            if (s > 0 && s < 1) angles.push_back(a);
        }
    }
    // Sorted by share of the sweep rather than by angle, since a clockwise sweep runs through
    // falling angles.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    std::vector<Vec2> fan{rect.center()};
    for (float a : angles) fan.push_back(OnBoundary(rect, a));
    return fan;
}

void Image::Paint(UiPainter& p, const ScreenRect& rect, float scale) {
    const Rgba c = drawColor();
    const float radius = cornerRadius * scale;
    const bool filled = type == ImageType::Filled;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (filled && amount <= 0) return;

    if (filled && fillMethod == FillMethod::Radial360 && amount < 1) {
        const std::vector<Vec2> fan = FillPolygon(rect, fillMethod, fillOrigin, fillClockwise, amount);
        // Past half a turn the whole fan is no longer convex, so it goes out triangle by triangle.
        for (std::size_t i = 1; i + 1 < fan.size(); ++i) p.FillConvex({fan[0], fan[i], fan[i + 1]}, c);
    } else {
        const ScreenRect area = filled && fillMethod != FillMethod::Radial360
                                    ? LinearFill(rect, fillMethod, fillOrigin, amount)
                                    : rect;
        if (sprite) {
            // A linear fill uncovers the sprite instead of squeezing it: a quarter from the left
            // shows u 0..0.25.
            const float u0 = (area.min.x - rect.min.x) / std::max(1e-6f, rect.width());
            const float u1 = (area.max.x - rect.min.x) / std::max(1e-6f, rect.width());
            const float v0 = (area.min.y - rect.min.y) / std::max(1e-6f, rect.height());
            const float v1 = (area.max.y - rect.min.y) / std::max(1e-6f, rect.height());
            p.DrawImage(*sprite, area, {u0, v0}, {u1, v1}, c);
        } else {
            p.FillRect(area, c, radius);
        }
    }
    // The border runs round the full rectangle, not just the filled part, and takes only alpha
    // from the image's colour, so both fade together.
    if (borderWidth > 0 && borderColor.a > 0)
        p.StrokeRect(rect, Multiply(borderColor, Rgba{1, 1, 1, c.a}), radius, borderWidth * scale);
}

WC_REGISTER_COMPONENT(Image)

} // namespace wc
