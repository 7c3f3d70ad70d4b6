#pragma once
// Lines of styled pieces, broken at spaces to fit a width, ready to place in a rectangle.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/RichText.h"

namespace wc {

struct TextPiece {
    std::string text;
    Rgba color;
    bool bold = false;
    float sizePx = 0;
    float x = 0;      // from the line's left edge
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;
};

// Measures one piece of text in pixels (a font does this in the window; tests pass a fixed advance).
using MeasureText = std::function<float(std::string_view text, float sizePx, bool bold)>;

// `sizePx` is the size of runs without their own size; `unitScale` turns a run's <size=N> into pixels.
// With `wrap`, a line longer than maxWidth breaks at its last space that fits (a single word longer
// than the width stays whole).
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float sizePx, float unitScale, float maxWidth,
                                 bool wrap, const MeasureText& measure);

} // namespace wc
