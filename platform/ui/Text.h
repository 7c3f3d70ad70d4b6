#pragma once
// A text label: plain or rich (colour, bold and size tags, line breaks), aligned in its rectangle,
// wrapped at spaces when `wrap` is set, with an optional drop shadow that keeps it readable over the
// city. Sizes are canvas units.
#include <string>

#include "platform/ui/Graphic.h"

namespace wc {

enum class TextAnchor : int {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text final : public Graphic {
    WC_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1;
    // Alpha 0: no shadow.
    Rgba shadowColor{0, 0, 0, 0};

    Text() { raycastTarget = false; }
    void Reflect(Reflector& r) override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;
};

} // namespace wc
