/*
 * Appends shapes, images and text to one ImGui draw list, which reaches the screen only when
 * ImGui's draw data is rendered. Points pass through P, which flips y and divides by the
 * pixels-per-point scales; radii, thicknesses and font sizes are divided by sy_ alone.
 * BeginRotation and EndRotation work on vertices already in the list, so whatever was drawn
 * between them is turned afterwards.
 */
#include "platform/window/ImGuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <imgui.h>

#include "platform/render/GpuCache.h"
#include "platform/render/Texture.h"

namespace wc {
namespace {

// Channels are clamped before rounding: 0.5 becomes 128 and 1.7 becomes 255.
ImU32 Col(Rgba c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Fonts are baked at two sizes; text up to this many points uses the small bake.
constexpr float kSmallFontLimit = 30;

} // namespace

// A scale of zero or less becomes 1, since P divides by both.
ImGuiPainter::ImGuiPainter(ImDrawList& list, const UiFonts& fonts, GpuCache& textures, float h, float sx, float sy)
    : list_(list), fonts_(fonts), textures_(textures), height_(h), sx_(sx > 0 ? sx : 1), sy_(sy > 0 ? sy : 1) {}

// With a height of 720 and scales of 2, pixel (100, 700) becomes point (50, 10).
ImVec2 ImGuiPainter::P(Vec2 v) const { return ImVec2(v.x / sx_, (height_ - v.y) / sy_); }

void ImGuiPainter::FillRect(const ScreenRect& r, Rgba c, float radius) {
    if (c.a <= 0 || r.width() <= 0 || r.height() <= 0) return;
    // Half the shorter side is the largest radius that fits: a 100 by 20 rectangle gets at most
    // 10.
    const float maxRadius = std::min(r.width(), r.height()) * 0.5f;
    list_.AddRectFilled(P(Vec2{r.min.x, r.max.y}), P(Vec2{r.max.x, r.min.y}), Col(c), std::min(radius, maxRadius) / sy_);
}

void ImGuiPainter::StrokeRect(const ScreenRect& r, Rgba c, float radius, float thickness) {
    if (c.a <= 0) return;
    const float maxRadius = std::min(r.width(), r.height()) * 0.5f;
    // The stroke is centred on its line: inset it so that it stays inside the rectangle.
    const float inset = thickness * 0.5f;
    // The radius shrinks with the inset so that the outer edge keeps the requested curve: radius 8
    // and thickness 2 draw a centre line of radius 7.
    list_.AddRect(P(Vec2{r.min.x + inset, r.max.y - inset}), P(Vec2{r.max.x - inset, r.min.y + inset}), Col(c),
                  std::max(0.0f, std::min(radius, maxRadius) - inset) / sy_, 0, thickness / sy_);
}

void ImGuiPainter::FillCircle(Vec2 c, float radius, Rgba color) {
    if (color.a <= 0 || radius <= 0) return;
    // Larger circles get more segments: a radius of 10 gives the minimum of 16, 60 gives 30, and
    // 128 or more gives 64.
    list_.AddCircleFilled(P(c), radius / sy_, Col(color), std::clamp(static_cast<int>(radius / 2), 16, 64));
}

void ImGuiPainter::StrokeCircle(Vec2 c, float radius, Rgba color, float thickness) {
    if (color.a <= 0 || radius <= 0) return;
    list_.AddCircle(P(c), radius / sy_, Col(color), std::clamp(static_cast<int>(radius / 2), 16, 64), thickness / sy_);
}

void ImGuiPainter::FillConvex(const std::vector<Vec2>& points, Rgba color) {
    if (color.a <= 0 || points.size() < 3) return;
    std::vector<ImVec2> p;
    p.reserve(points.size());
    for (const Vec2& v : points) p.push_back(P(v));
    // Sums twice the signed area. With y pointing down, a negative sum means counter-clockwise on
    // screen; those points are reversed because ImGui's soft edge depends on clockwise order.
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const ImVec2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(p.begin(), p.end());
    // Triangles of a larger shape (a radial fill) must meet without the soft edge showing a seam.
    const ImDrawListFlags flags = list_.Flags;
    if (points.size() == 3) list_.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    list_.AddConvexPolyFilled(p.data(), static_cast<int>(p.size()), Col(color));
    // The list is shared with later drawing, so the flag change must not outlast this polygon.
    list_.Flags = flags;
}

void ImGuiPainter::FillGradient(const ScreenRect& r, Rgba bl, Rgba br, Rgba tr, Rgba tl) {
    // ImGui takes the colours clockwise from the upper left, while the parameters run
    // counter-clockwise from the bottom left.
    list_.AddRectFilledMultiColor(P(Vec2{r.min.x, r.max.y}), P(Vec2{r.max.x, r.min.y}), Col(tl), Col(tr), Col(br), Col(bl));
}

void ImGuiPainter::DrawImage(const Texture& texture, const ScreenRect& r, Vec2 uvMin, Vec2 uvMax, Rgba tint) {
    if (tint.a <= 0) return;
    const unsigned id = textures_.Upload(texture);
    // Texture rows run from the bottom up, so the top of the rectangle takes the larger v.
    list_.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), P(Vec2{r.min.x, r.max.y}),
                   P(Vec2{r.max.x, r.min.y}), ImVec2(uvMin.x, uvMax.y), ImVec2(uvMax.x, uvMin.y), Col(tint));
}

ImFont* ImGuiPainter::Font(float points, bool bold) const {
    ImFont* small = bold ? fonts_.boldSmall : fonts_.regularSmall;
    ImFont* large = bold ? fonts_.boldLarge : fonts_.regularLarge;
    // The choice goes by points, not pixels: 48 pixels at a scale of 2 are 24 points and use the
    // small bake.
    ImFont* f = points <= kSmallFontLimit ? small : large;
    return f ? f : ImGui::GetFont();
}

float ImGuiPainter::TextWidth(std::string_view s, float px, bool bold) {
    if (s.empty()) return 0;
    const float pt = px / sy_;
    // FLT_MAX and 0 turn off the width limit and wrapping. The end pointer is needed because a
    // string_view may lack a terminating null.
    return Font(pt, bold)->CalcTextSizeA(pt, FLT_MAX, 0, s.data(), s.data() + s.size()).x * sx_;
}

void ImGuiPainter::DrawText(Vec2 topLeft, std::string_view s, float px, Rgba c, bool bold) {
    if (s.empty() || c.a <= 0) return;
    const float pt = px / sy_;
    list_.AddText(Font(pt, bold), pt, P(topLeft), Col(c), s.data(), s.data() + s.size());
}

// Only one start index is kept, so rotations cannot be nested.
void ImGuiPainter::BeginRotation() { rotationStart_ = list_.VtxBuffer.Size; }

void ImGuiPainter::EndRotation(Vec2 pivot, float degrees) {
    const ImVec2 c = P(pivot);
    // Counter-clockwise on screen is clockwise in ImGui's downward y.
    const float a = -degrees * 3.14159265f / 180;
    const float cs = std::cos(a), sn = std::sin(a);
    // At 90 degrees, a vertex 10 points right of the pivot ends up 10 points above it.
    for (int i = rotationStart_; i < list_.VtxBuffer.Size; ++i) {
        ImVec2& p = list_.VtxBuffer[i].pos;
        const float dx = p.x - c.x, dy = p.y - c.y;
        p = ImVec2(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
    }
}

} // namespace wc
