#pragma once
// Draws widgets into Dear ImGui's draw lists, turning our pixels (origin bottom-left) into ImGui's
// coordinates (origin top-left, in window points on a high-DPI screen).
#include "platform/ui/UiPainter.h"

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace wc {

class GpuCache;

struct UiFonts {
    ImFont* regularSmall = nullptr;
    ImFont* regularLarge = nullptr;
    ImFont* boldSmall = nullptr;
    ImFont* boldLarge = nullptr;
    // The atlas the fonts are drawn from, when it is ours rather than the GL backend's.
    unsigned texture = 0;
};

class ImGuiPainter final : public UiPainter {
public:
    ImGuiPainter(ImDrawList& list, const UiFonts& fonts, GpuCache& textures, float framePixelHeight, float pixelsPerPointX,
                 float pixelsPerPointY);

    void FillRect(const ScreenRect& r, Rgba color, float cornerRadius) override;
    void StrokeRect(const ScreenRect& r, Rgba color, float cornerRadius, float thickness) override;
    void FillCircle(Vec2 center, float radius, Rgba color) override;
    void StrokeCircle(Vec2 center, float radius, Rgba color, float thickness) override;
    void FillConvex(const std::vector<Vec2>& points, Rgba color) override;
    void FillGradient(const ScreenRect& r, Rgba bottomLeft, Rgba bottomRight, Rgba topRight, Rgba topLeft) override;
    void DrawImage(const Texture& texture, const ScreenRect& r, Vec2 uvMin, Vec2 uvMax, Rgba tint) override;
    float TextWidth(std::string_view utf8, float sizePx, bool bold) override;
    void DrawText(Vec2 topLeft, std::string_view utf8, float sizePx, Rgba color, bool bold) override;
    void BeginRotation() override;
    void EndRotation(Vec2 pivot, float degrees) override;

private:
    ImFont* Font(float sizePoints, bool bold) const;
    // Our pixel (origin bottom-left) as an ImGui point (origin top-left).
    ImVec2 P(Vec2 pixel) const;

    ImDrawList& list_;
    UiFonts fonts_;
    GpuCache& textures_;
    float height_;
    float sx_, sy_;
    int rotationStart_ = 0;
};

} // namespace wc
