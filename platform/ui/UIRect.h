#pragma once
// The layout rectangle of a widget: anchors on the parent's rectangle (0..1 each way), a pivot inside
// its own rectangle, the pivot's offset from the anchors and the size beyond the anchors, all in canvas
// units (the canvas scales them to pixels). The transform's local position is kept in step with the
// anchored position, so code that moves a panel through its transform (a sliding stunt panel) moves the
// rectangle too.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/ScreenRect.h"

namespace wc {

class Canvas;

class UIRect final : public Component {
    WC_COMPONENT(UIRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    void Reflect(Reflector& r) override;

    // Anchors and pivot at one point of the parent (0..1 each), e.g. (1, 0) for the bottom-right corner.
    void SetAnchor(Vec2 anchorAndPivot);
    // Anchors at the parent's corners: the rectangle follows the parent's size, inset by `inset`.
    void Stretch(float inset = 0);

    // The rectangle in canvas units, relative to the canvas's bottom-left corner, as the fields stand now.
    ScreenRect canvasRect();
    // The rectangle in screen pixels, as the fields stand now.
    ScreenRect screenRect();
    // The rectangle in screen pixels as the canvas's last layout placed it (what is drawn and hit this
    // frame: the canvas lays out before routing input and before drawing).
    ScreenRect laidOutScreenRect() const;
    // Places the rectangle inside `parent` (canvas units) and returns it; the layout pass goes top-down,
    // handing each rectangle its parent's.
    ScreenRect LayOut(const ScreenRect& parent);
    // Places the rectangle inside its parent's last placed rectangle (the parent was laid out first).
    void LayOutFromParent();
    // Hit test in screen pixels (origin bottom-left).
    bool Contains(Vec2 screenPoint);
    // The canvas this rectangle lies on (nullptr when there is none above it).
    Canvas* canvas() const;
    // Canvas units to pixels.
    float scaleFactor() const;

private:
    // Looks up the canvases and the parent's rectangle again after the hierarchy changed.
    void Resolve() const;
    ScreenRect canvasBounds() const;
    // LayOut once the hierarchy is resolved.
    ScreenRect Place(const ScreenRect& parent);
    // Takes a position written to the transform since the last layout, then writes the anchored one back.
    void SyncWithTransform(const ScreenRect& parent);
    // Everything a layout reads. Laid out again from the same inputs, a rectangle lands where it is and
    // writes its transform as it stands, so the pass skips a rectangle whose inputs are bit for bit the
    // ones it last laid out from (its fields, as written directly by game code, are compared each time).
    // Bits, not values: -0 and 0 lay out alike but are kept apart, so a skipped layout is the very same.
    struct LayoutInputs {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, parentPivot;
        ScreenRect parent;
        Vec3 localPosition, localScale;
    };
    LayoutInputs Inputs(const ScreenRect& parent) const;
    bool LaidOutFrom(const ScreenRect& parent) const;
    Vec3 writtenLocalPosition_;
    bool hasWritten_ = false;
    ScreenRect placed_;
    LayoutInputs laidOutFrom_{};

    mutable std::uint64_t resolvedAt_ = ~std::uint64_t{0};
    mutable Canvas* ownCanvas_ = nullptr;     // a canvas on this very object
    mutable Canvas* canvas_ = nullptr;        // the nearest canvas, this object's own included
    mutable UIRect* parentRect_ = nullptr;
    mutable bool parentIsCanvas_ = false;
};

} // namespace wc
