#pragma once
// A horizontal slider: dragging along it sets `value` between `minValue` and `maxValue`. Its colour is
// the filled part of the track.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiActionCache.h"
#include "platform/ui/UiEvent.h"

namespace wc {

class Slider final : public Graphic, public IPointerDownHandler, public IDragHandler {
    WC_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Rgba trackColor{0.15f, 0.15f, 0.18f, 0.85f};
    Rgba handleColor{1, 1, 1, 1};
    std::vector<std::string> onValueChangedCalls;
    UiEvent<float> onValueChanged;

    void Reflect(Reflector& r) override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    // Clamped to the range (and rounded with wholeNumbers); listeners hear of real changes only.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Where `value` sits in the range, 0..1.
    float normalizedValue() const;

private:
    float Constrain(float v) const;
    void FromPointer(Vec2 position);
    UiActionCache actions_;
};

} // namespace wc
