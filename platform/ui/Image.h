#pragma once
// A coloured (optionally textured) rectangle with rounded corners, an optional border, and a fill that
// shows only part of it: horizontally, vertically or as a clockwise sweep around the centre (timers,
// loading bars).
#include <memory>

#include "platform/ui/Graphic.h"

namespace wc {

class Texture;

enum class ImageType : int { Simple, Filled };
enum class FillMethod : int { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
    WC_COMPONENT(Image)
public:
    std::shared_ptr<Texture> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial: 0 starts at the top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // In canvas units; half the shorter side or more draws a pill or a circle.
    float cornerRadius = 0;
    Rgba borderColor{0, 0, 0, 0};
    float borderWidth = 0;

    void Reflect(Reflector& r) override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;

    // The filled part as a polygon (pixels), for untextured fills.
    static std::vector<Vec2> FillPolygon(const ScreenRect& rect, FillMethod method, int origin, bool clockwise,
                                         float amount);
};

} // namespace wc
