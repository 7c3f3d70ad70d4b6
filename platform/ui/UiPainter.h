#pragma once
// What a widget can draw with. The window implements it on the GPU; tests can implement it to see what
// a widget would draw. Coordinates are screen pixels, origin bottom-left.
#include <string_view>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/ui/ScreenRect.h"

namespace wc {

class Texture;

class UiPainter {
public:
    virtual ~UiPainter() = default;

    virtual void FillRect(const ScreenRect& r, Rgba color, float cornerRadius = 0) = 0;
    virtual void StrokeRect(const ScreenRect& r, Rgba color, float cornerRadius, float thickness) = 0;
    virtual void FillCircle(Vec2 center, float radius, Rgba color) = 0;
    virtual void StrokeCircle(Vec2 center, float radius, Rgba color, float thickness) = 0;
    // A convex polygon, points in either winding.
    virtual void FillConvex(const std::vector<Vec2>& points, Rgba color) = 0;
    // Colours at the corners, blended across (the colour picker's square).
    virtual void FillGradient(const ScreenRect& r, Rgba bottomLeft, Rgba bottomRight, Rgba topRight, Rgba topLeft) = 0;
    virtual void DrawImage(const Texture& texture, const ScreenRect& r, Vec2 uvMin, Vec2 uvMax, Rgba tint) = 0;

    // Text: one line of UTF-8, placed by its top-left corner; sizes in pixels.
    virtual float TextWidth(std::string_view utf8, float sizePx, bool bold) = 0;
    virtual void DrawText(Vec2 topLeft, std::string_view utf8, float sizePx, Rgba color, bool bold) = 0;

    // Everything drawn between the two calls turns about `pivot` by `degrees` (counter-clockwise).
    virtual void BeginRotation() = 0;
    virtual void EndRotation(Vec2 pivot, float degrees) = 0;
};

} // namespace wc
