#pragma once
// Stacks the active children from the top down, `spacing` apart inside the padding. With
// `childControlWidth` the children take the inner width; their heights are their own.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace wc {

class VerticalLayoutGroup final : public Behaviour {
    WC_COMPONENT(VerticalLayoutGroup)
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    // Only the column counts: left, centre or right.
    TextAnchor childAlignment = TextAnchor::UpperCenter;
    bool childControlWidth = true;

    void Reflect(Reflector& r) override;
    // Places the children now (the canvas does it every frame before hit tests and drawing).
    void Apply();
    // The height the children take, padding included.
    float preferredHeight();
};

} // namespace wc
