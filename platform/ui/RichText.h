#pragma once
// Rich text as the read-outs write it: <color=#RRGGBB> (or #RRGGBBAA) ... </color>, <b> ... </b>,
// <size=N> ... </size> and line breaks. A tag that is not one of these, or is malformed, shows as the
// text it is, so a typo in a message is visible rather than swallowed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rgba.h"

namespace wc {

struct TextRun {
    std::string text;
    Rgba color;
    bool bold = false;
    // 0 keeps the widget's size.
    float size = 0;
    // This run starts a new line.
    bool lineBreak = false;
};

// Splits `text` into runs of one style. With `rich` false, tags are plain text and only "\n" breaks.
std::vector<TextRun> ParseRichText(std::string_view text, Rgba baseColor, bool baseBold, bool rich = true);

// The text without its tags (what a player reads), for tests and logs.
std::string StripRichText(std::string_view text);

} // namespace wc
