#pragma once
// A texture shown as it is (a minimap, a camera picture), tinted by its colour.
#include <memory>

#include "platform/ui/Graphic.h"

namespace wc {

class Texture;

class RawImage final : public Graphic {
    WC_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};

    void Reflect(Reflector& r) override;
    void Paint(UiPainter& painter, const ScreenRect& rect, float scale) override;
};

} // namespace wc
