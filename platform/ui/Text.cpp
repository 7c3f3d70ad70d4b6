/*
 * Draws a label in three steps: the string is parsed into styled runs, the runs are laid out as
 * lines of pieces, and the pieces are drawn one by one. Layout happens in pixels, with font size
 * and shadow offset multiplied by the canvas scale first. Nothing is cached between calls, so a
 * changed field shows at the next Paint.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiPainter.h"

namespace wc {

namespace {
// The shadow sits this many canvas units below and to the right of the letters.
constexpr float kShadowOffset = 2;
} // namespace

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
    r.Field("richText", richText);
    r.Field("bold", bold);
    r.Field("wrap", wrap);
    r.Field("lineSpacing", lineSpacing);
    r.Field("shadowColor", shadowColor);
}

void Text::Paint(UiPainter& p, const ScreenRect& rect, float scale) {
    if (text.empty()) return;
    const Rgba base = drawColor();
    const float sizePx = fontSize * scale;
    const auto runs = ParseRichText(text, base, bold, richText);
    // Layout measures with the same painter that draws below. The lambda holds `p` by reference,
    // so it must not outlive this call.
    const MeasureText measure = [&p](std::string_view s, float px, bool b) { return p.TextWidth(s, px, b); };
    const auto lines = LayoutText(runs, sizePx, scale, rect.width(), wrap, measure);

    float total = 0;
    for (const TextLine& l : lines) total += l.height * lineSpacing;
    const int a = static_cast<int>(alignment);
    // TextAnchor's order matters here: it counts left to right, then top to bottom. MiddleRight is
    // 5, giving column 5 % 3 = 2 and row 5 / 3 = 1.
    const int column = a % 3, row = a / 3;
    float top = rect.max.y;
    // y points up, so the block's top lies above the centre by half its height, or above the
    // bottom edge by all of it.
    if (row == 1) top = rect.center().y + total * 0.5f;
    if (row == 2) top = rect.min.y + total;

    const float shadow = kShadowOffset * scale;
    for (const TextLine& line : lines) {
        float left = rect.min.x;
        if (column == 1) left = rect.center().x - line.width * 0.5f;
        if (column == 2) left = rect.max.x - line.width;
        for (const TextPiece& piece : line.pieces) {
            // Pieces of a line share its baseline: a smaller piece sits lower inside the line's height.
            const float y = top - (line.height - piece.sizePx) * 0.8f;
            // A 20 px piece in a 40 px line is placed (40 - 20) * 0.8 = 16 px below the line's
            // top.
            const Vec2 at{left + piece.x, y};
            // Drawn before the letters so that they cover it, and faded along with the piece's own
            // alpha.
            if (shadowColor.a > 0)
                p.DrawText(at + Vec2{shadow, -shadow}, piece.text, piece.sizePx,
                           Rgba{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * piece.color.a}, piece.bold);
            p.DrawText(at, piece.text, piece.sizePx, piece.color, piece.bold);
        }
        top -= line.height * lineSpacing;
    }
}

WC_REGISTER_COMPONENT(Text)

} // namespace wc
