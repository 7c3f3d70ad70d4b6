/*
 * Draws its rectangle with the chosen part of a texture, or as a plain fill in the same draw
 * colour when no texture is set.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiPainter.h"

namespace wc {

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture);
    r.Field("uvMin", uvMin);
    r.Field("uvMax", uvMax);
}

void RawImage::Paint(UiPainter& p, const ScreenRect& rect, float) {
    if (texture) p.DrawImage(*texture, rect, uvMin, uvMax, drawColor());
    else p.FillRect(rect, drawColor());
}

WC_REGISTER_COMPONENT(RawImage)

} // namespace wc
