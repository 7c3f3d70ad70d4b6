#pragma once
// A colour chooser: a saturation-value square beside a hue strip. The colour is held as hue,
// saturation and value (0..1 each); Apply reports it through onColorChanged, and so does every drag in
// the picker. Setting the colour (SetColor or the three fields) reports nothing until Apply.
#include <string>
#include <vector>

#include "platform/ui/ColorHsv.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiActionCache.h"
#include "platform/ui/UiEvent.h"

namespace wc {

class ColorPicker final : public Graphic, public IPointerDownHandler, public IDragHandler {
    WC_COMPONENT(ColorPicker)
public:
    float hue = 0;
    float saturation = 0;
    float value = 1;
    // The hue strip's share of the picker's width.
    float hueStripWidth = 0.16f;
    std::vector<std::string> onColorChangedCalls;
    UiEvent<Rgba> onColorChanged;

    void Reflect(Reflector& r) override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    // The colour from hue, saturation and value, alpha 1.
    Rgba color() const;
    void SetColor(Rgba c);
    void SetHsv(Hsv hsv);
    // Redraws from the fields and reports the colour.
    void Apply();

private:
    void Pick(Vec2 position);
    void Report();
    bool draggingHue_ = false;
    UiActionCache actions_;
};

} // namespace wc
