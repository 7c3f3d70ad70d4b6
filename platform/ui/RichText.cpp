/*
 * Splits marked-up text into runs of one style each. ParseRichText scans for line breaks and tags
 * and hands the pieces to a Parser, which keeps a stack of styles and stamps the top one on each
 * run. Text before a tag must be handed over before the tag is applied, or it would take the new
 * style. StripRichText uses the same parse and keeps only the text and line breaks.
 */
#include "platform/ui/RichText.h"

#include <cstdlib>
#include <optional>

namespace wc {
namespace {

struct Style {
    Rgba color;
    bool bold = false;
    float size = 0;
};

// Accepts # with six or eight hex digits, and alpha stays 255 when only six are given. For
// "#FF8000" the pairs at 1, 3 and 5 give 255, 128 and 0.
std::optional<Rgba> ParseHexColour(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int v = 0;
        for (std::size_t k = i + 1; k <= i + 2; ++k) {
            const char c = s[k];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        bytes[i / 2] = v;
    }
    return Rgba::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Matching is exact and lower case; an unknown name yields no colour, which makes the tag show as
// text.
std::optional<Rgba> NamedColour(std::string_view s) {
    struct Named { std::string_view name; Rgba c; };
    static const Named kNames[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames)
        if (n.name == s) return n.c;
    return std::nullopt;
}

class Parser {
public:
    // The base style sits at the bottom of the stack and is not popped, so stack_.back() is valid
    // throughout parsing.
    Parser(Rgba base, bool bold) { stack_.push_back(Style{base, bold, 0}); }

    void Text(std::string_view s) {
        if (s.empty()) return;
        const Style& st = stack_.back();
        // Text in an unchanged style joins the previous run, so an unknown tag does not split the
        // line. A pending break prevents this, since the new line needs its own run.
        if (!runs_.empty() && !pendingBreak_) {
            TextRun& last = runs_.back();
            if (last.color == st.color && last.bold == st.bold && last.size == st.size) {
                last.text += s;
                return;
            }
        }
        runs_.push_back(TextRun{std::string(s), st.color, st.bold, st.size, pendingBreak_});
        pendingBreak_ = false;
    }

    // A break is only noted here and is carried by the next run. "a\n\nb" gives three runs: "a",
    // an empty one and "b", the last two marked as line breaks.
    void Break() {
        // A break with nothing after it still makes an (empty) line, as a trailing "\n" does on screen.
        if (pendingBreak_) runs_.push_back(TextRun{"", stack_.back().color, stack_.back().bold, stack_.back().size, true});
        pendingBreak_ = true;
    }

    // True when `tag` (without the angle brackets) is understood.
    bool Tag(std::string_view tag) {
        if (tag == "b") { Push([](Style& s) { s.bold = true; }, "b"); return true; }
        // The alpha is scaled by the bottom style, not the current one, so nested colours do not
        // apply the label's fade twice.
        if (tag.substr(0, 6) == "color=") {
            std::string_view v = tag.substr(6);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
            auto c = v.starts_with("#") ? ParseHexColour(v) : NamedColour(v);
            if (!c) return false;
            // A tagged colour still fades with the label: the overlay fade works on the label's alpha.
            c->a *= stack_.front().color.a;
            Push([&](Style& s) { s.color = *c; }, "color");
            return true;
        }
        if (tag.substr(0, 5) == "size=") {
            const std::string v(tag.substr(5));
            char* end = nullptr;
            const float size = std::strtof(v.c_str(), &end);
            // The whole value must be a number, so "12px" is refused. Zero is refused too, because
            // a size of 0 means the widget's own size.
            if (v.empty() || *end != '\0' || size <= 0) return false;
            Push([&](Style& s) { s.size = size; }, "size");
            return true;
        }
        if (tag.starts_with("/")) {
            const std::string_view name = tag.substr(1);
            // The search runs from the innermost tag outwards and closes everything opened after
            // the match. In "<b><color=red>x</b>y" the closing tag ends the colour as well, so y
            // has the base style. With no match the closing tag shows as text.
            for (std::size_t i = names_.size(); i-- > 0;) {
                if (names_[i] != name) continue;
                names_.resize(i);
                stack_.resize(i + 1);
                return true;
            }
            return false;
        }
        return false;
    }

    // Writes out a break still pending at the end, then moves the runs away, so call it once,
    // last.
    std::vector<TextRun> Finish() {
        if (pendingBreak_) runs_.push_back(TextRun{"", stack_.back().color, stack_.back().bold, stack_.back().size, true});
        return std::move(runs_);
    }

private:
    template <class Fn>
    void Push(Fn&& change, std::string_view name) {
        // Starting from a copy of the current style lets nested tags add up, such as bold inside a
        // colour.
        Style s = stack_.back();
        change(s);
        stack_.push_back(s);
        names_.emplace_back(name);
    }

    std::vector<Style> stack_;
    // One shorter than stack_: names_[i] is the tag that pushed stack_[i + 1], so the two must
    // grow and shrink together.
    std::vector<std::string> names_;
    std::vector<TextRun> runs_;
    bool pendingBreak_ = false;
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Rgba baseColor, bool baseBold, bool rich) {
    Parser p(baseColor, baseBold);
    // start marks the first character not yet handed to the parser, while i scans ahead of it.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            p.Text(text.substr(start, i - start));
            p.Break();
            start = ++i;
            continue;
        }
        if (rich && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // A '<' opens a tag only if a '>' comes before the next '<'. In "a < b <b>c</b>" the
            // first one is therefore plain text and the bold tag still works.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                const std::string_view before = text.substr(start, i - start);
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                p.Text(before);
                if (p.Tag(tag)) {
                    start = i = close + 1;
                    continue;
                }
                // Not a tag we know: keep it as text.
                start = i;
                i = close + 1;
                p.Text(text.substr(start, i - start));
                start = i;
                continue;
            }
        }
        ++i;
    }
    p.Text(text.substr(start));
    return p.Finish();
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, Rgba{}, false)) {
        // Line breaks live in the run flags and not in the text, so they are put back here:
        // "a\n<b>b</b>" returns "a\nb".
        if (r.lineBreak) out += '\n';
        out += r.text;
    }
    return out;
}

} // namespace wc
