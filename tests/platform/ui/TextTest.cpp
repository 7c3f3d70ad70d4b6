/*
 * Checks the two steps that turn a label's string into lines: ParseRichText splits it into runs
 * with their own text, colour and weight, and LayoutText breaks those runs into lines of measured
 * pieces. A fixed-width measuring function stands in for a font, so widths can be worked out by
 * counting characters.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace wc {
namespace {

TEST(RichTextTest, TheWheelieReadoutSplitsIntoItsColouredLines) {
    const auto runs = ParseRichText("<color=#ff8000>23 º</color>\n<color=#04b810>+7 R$</color>", Rgba{}, false);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "23 º");
    EXPECT_EQ(runs[0].color, Rgba::FromBytes(255, 128, 0));
    // The newline between the tags is not kept as text; it becomes the lineBreak flag of the run
    // that follows it.
    EXPECT_FALSE(runs[0].lineBreak);
    EXPECT_EQ(runs[1].text, "+7 R$");
    EXPECT_EQ(runs[1].color, Rgba::FromBytes(4, 184, 16));
    EXPECT_TRUE(runs[1].lineBreak);
}

TEST(RichTextTest, TagsNestAndTheUnknownOnesShowAsText) {
    struct Case { const char* text; const char* plain; };
    const Case cases[] = {
        {"<b>Grau</b> <size=40>ç</size>", "Grau ç"},
        {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>"},  // a bad colour shows, and so does its closing tag
        {"a < b > c", "a < b > c"},
        {"<i>x</i>", "<i>x</i>"},
        {"line\n\nthree", "line\n\nthree"},
        {"end\n", "end\n"},
        {"</color>", "</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.text), c.plain) << c.text;
    const auto runs = ParseRichText("<color=#ffffff><b>a</b>b</color>c", Rgba{0, 0, 0, 1}, false);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(runs[1].color, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(runs[2].color, (Rgba{0, 0, 0, 1})) << "the label's own colour after the tag closes";
    EXPECT_EQ(ParseRichText("<b>x</b>", Rgba{}, false, false)[0].text, "<b>x</b>") << "plain labels keep tags as text";
}

TEST(RichTextTest, TaggedColoursFadeWithTheLabel) {
    // The tag sets no alpha, so the run takes the label's, here zero.
    const auto runs = ParseRichText("<color=#04b810>+7 R$</color>", Rgba{1, 1, 1, 0}, false);
    EXPECT_EQ(runs[0].color.a, 0) << "the overlay fade hides a coloured read-out too";
}

TEST(TextLayoutTest, BreaksAtSpacesToFitTheWidth) {
    // Every character is 10 pixels wide.
    const MeasureText measure = [](std::string_view s, float, bool) { return 10.0f * s.size(); };
    const auto runs = ParseRichText("aaa bbb ccc\ndd", Rgba{}, false);
    // "aaa bbb" takes 70 of the 75 pixels; adding " ccc" would need 110. The third line comes from
    // the newline, which still breaks when wrapping is off.
    const auto lines = LayoutText(runs, 20, 1, 75, true, measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].pieces[0].text, "aaa bbb");
    EXPECT_EQ(lines[1].pieces[0].text, "ccc") << "the space at the break is dropped";
    EXPECT_EQ(lines[2].pieces[0].text, "dd");
    EXPECT_FLOAT_EQ(lines[0].height, 20);
    const auto unwrapped = LayoutText(runs, 20, 1, 75, false, measure);
    ASSERT_EQ(unwrapped.size(), 2u);
    EXPECT_FLOAT_EQ(unwrapped[0].width, 110);
    const auto sized = LayoutText(ParseRichText("a<size=30>B</size>", Rgba{}, false), 20, 2, 500, true, measure);
    ASSERT_EQ(sized[0].pieces.size(), 2u);
    EXPECT_FLOAT_EQ(sized[0].pieces[1].sizePx, 60) << "a size tag is in canvas units";
    // At scale 2 the label's own size is 40 pixels and the tagged piece 60; the tallest piece sets
    // the line height.
    EXPECT_FLOAT_EQ(sized[0].height, 60);
}

} // namespace
} // namespace wc
