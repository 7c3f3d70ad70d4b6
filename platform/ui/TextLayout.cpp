/*
 * Breaks styled runs into lines of positioned pieces that fit a width. LayoutText feeds each run
 * to a Builder, which appends to the last line in its list and starts another at an explicit break
 * or when a word does not fit. Closing a line fixes its height, so each line has to be closed
 * before the next is added, and Finish closes the last one. Even an empty list of runs yields one
 * line, of the default size.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace wc {
namespace {

// Keeps the line being filled at the back of lines_, which has at least one entry from
// construction until Finish moves the list out; a builder is used for one layout.
class Builder {
public:
    Builder(float maxWidth, bool wrap, const MeasureText& measure) : maxWidth_(maxWidth), wrap_(wrap), measure_(measure) {
        lines_.emplace_back();
    }

    void NewLine(float sizePx) {
        Close(sizePx);
        lines_.emplace_back();
        wrapped_ = false;
    }

    void Add(std::string_view text, const TextRun& run, float sizePx) {
        lineSize_ = std::max(lineSize_, sizePx);
        if (!wrap_) { Append(text, run, sizePx); return; }
        // Words with the spaces before them, so a break drops the space at the end of the line.
        std::size_t i = 0;
        while (i < text.size()) {
            // The text splits into alternating words and stretches of spaces: "go  now" gives
            // "go", two spaces, then "now".
            std::size_t end = text.find(' ', i);
            if (end == std::string_view::npos) end = text.size();
            else if (end == i) { end = text.find_first_not_of(' ', i); if (end == std::string_view::npos) end = text.size(); }
            const std::string_view word = text.substr(i, end - i);
            const bool isSpace = word.find_first_not_of(' ') == std::string_view::npos;
            const float w = measure_(word, sizePx, run.bold);
            TextLine& line = lines_.back();
            // Spaces do not cause a break, and neither does the first word on a line, however
            // long. With maxWidth 100, a 60 px word, a 10 px space and a 40 px word make 110, so
            // the line is trimmed back to 60 and the second word moves down.
            if (!isSpace && line.width > 0 && line.width + w > maxWidth_) {
                TrimTrailingSpaces(line);
                NewLine(sizePx);
                // Must follow NewLine, which clears the flag. Adding a line can also move the
                // vector's storage, so `line` is not used past this point.
                wrapped_ = true;
            }
            // A line made by wrapping does not start with the space that caused the break.
            if (!(isSpace && wrapped_ && lines_.back().pieces.empty())) Append(word, run, sizePx);
            i = end;
        }
    }

    std::vector<TextLine> Finish(float sizePx) {
        Close(sizePx);
        return std::move(lines_);
    }

private:
    void Append(std::string_view text, const TextRun& run, float sizePx) {
        if (text.empty()) return;
        TextLine& line = lines_.back();
        const float w = measure_(text, sizePx, run.bold);
        if (!line.pieces.empty()) {
            TextPiece& last = line.pieces.back();
            // Neighbours of the same style merge into one piece. The joined text is measured as a
            // whole because a font's width for it may differ from the sum of the parts.
            if (last.color == run.color && last.bold == run.bold && last.sizePx == sizePx) {
                last.text += text;
                last.width = measure_(last.text, sizePx, run.bold);
                line.width = last.x + last.width;
                return;
            }
        }
        line.pieces.push_back(TextPiece{std::string(text), run.color, run.bold, sizePx, line.width, w});
        line.width += w;
    }

    // Drops pieces made up of spaces alone, then cuts the last one that has other characters. The
    // loop is needed because spaces in different styles are separate pieces.
    void TrimTrailingSpaces(TextLine& line) {
        while (!line.pieces.empty()) {
            TextPiece& last = line.pieces.back();
            const std::size_t keep = last.text.find_last_not_of(' ');
            if (keep == std::string::npos) { line.pieces.pop_back(); continue; }
            last.text.resize(keep + 1);
            last.width = measure_(last.text, last.sizePx, last.bold);
            break;
        }
        line.width = line.pieces.empty() ? 0 : line.pieces.back().x + line.pieces.back().width;
    }

    void Close(float sizePx) {
        TextLine& line = lines_.back();
        // A line without text still gets the height passed in, so blank lines take up room.
        line.height = std::max(lineSize_, sizePx);
        lineSize_ = 0;
    }

    float maxWidth_;
    bool wrap_;
    // A reference, so the caller's function must outlive the builder.
    const MeasureText& measure_;
    std::vector<TextLine> lines_;
    float lineSize_ = 0;
    bool wrapped_ = false;
};

} // namespace

std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float sizePx, float unitScale, float maxWidth,
                                 bool wrap, const MeasureText& measure) {
    Builder b(maxWidth, wrap, measure);
    for (const TextRun& run : runs) {
        const float px = run.size > 0 ? run.size * unitScale : sizePx;
        // The break comes before the run's own text, which therefore starts the new line.
        if (run.lineBreak) b.NewLine(sizePx);
        b.Add(run.text, run, px);
    }
    return b.Finish(sizePx);
}

} // namespace wc
