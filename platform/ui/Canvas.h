#pragma once
// The root of a screen overlay. It scales the layout with the screen: with ScaleWithScreenSize, one
// canvas unit is one pixel at the reference resolution, and `matchWidthOrHeight` blends between
// following the width (0) and the height (1). Widgets are drawn in hierarchy order, later siblings on
// top, canvases by `sortingOrder`.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace wc {

class UIRect;
class VerticalLayoutGroup;

enum class CanvasScaleMode : int { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Behaviour {
    WC_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;
    // Places the children of every layout group under this canvas and brings every rectangle's
    // transform in step with it.
    void Layout();

private:
    // The rectangles (parents before children) and lists under this canvas, gathered again only after
    // the hierarchy changed.
    void Gather();
    std::vector<UIRect*> rects_;
    std::vector<VerticalLayoutGroup*> groups_;
    std::uint64_t gatheredAt_ = ~std::uint64_t{0};
};

// The scale for a screen of `screen` pixels (exposed for tests and for tools).
float CanvasScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

} // namespace wc
