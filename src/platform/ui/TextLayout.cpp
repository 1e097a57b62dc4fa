/*
 * Turns styled characters into glyph rectangles in two passes. Breaker first cuts the text into
 * index ranges, one per line, and Layout then walks each range with a pen and places the visible
 * characters. Both passes step by Breaker::Advance, so the widths used for wrapping and alignment
 * match the placement. Positions are pixels with y pointing up from the box's bottom, so later
 * lines have smaller y.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"

namespace sq {
namespace {

// A tab is a fixed width wherever it stands; there are no tab stops.
constexpr int kTabWidthInSpaces = 4;

// Characters that draw nothing, may hang past the edge and are trimmed from a line's measured
// width.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000; }
// U+00A0 is a space that must not break.
bool IsBreakingSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// A half-open range of indices into the text; begin equal to end is an empty line.
struct Line {
    size_t begin = 0;  // index of its first character
    size_t end = 0;    // one past its last character
    float width = 0.f; // without trailing spaces
};

// Keeps references to the font and the text, so both must outlive it.
class Breaker {
public:
    Breaker(const FontAtlas& font, const std::vector<StyledChar>& text, float scale)
        : font_(font), text_(text), scale_(scale) {}

    // Scaled pen step of one character. Line breaks and carriage returns take no width; with a
    // space of 5 px and scale 2 a tab takes 4 * 5 * 2 = 40 px.
    float Advance(size_t i) const {
        const uint32_t cp = text_[i].codepoint;
        if (cp == '\n' || cp == '\r') return 0.f;
        if (cp == '\t') return kTabWidthInSpaces * font_.GlyphOrReplacement(' ').advancePx * scale_;
        return font_.GlyphOrReplacement(cp).advancePx * scale_;
    }

    // Width of [begin, end) without the spaces at its end.
    float Width(size_t begin, size_t end) const {
        while (end > begin && IsSpace(text_[end - 1].codepoint)) --end;
        float w = 0.f;
        for (size_t i = begin; i < end; ++i) w += Advance(i);
        return w;
    }

    // Greedy wrapping in one forward walk. With 10 px characters and maxWidth 50, "abc def"
    // overflows at 'e' (50 + 10): the first line becomes [0, 3) with width 30, and the next starts
    // at 'd' with the pen already at 10.
    std::vector<Line> Break(bool wrap, float maxWidth) const {
        std::vector<Line> lines;
        const size_t n = text_.size();
        size_t begin = 0;
        float pen = 0.f;
        // Ends the line at `end`; the next one starts at `next` with the pen past [next, upTo).
        auto close = [&](size_t end, size_t next, size_t upTo) {
            lines.push_back(Line{begin, end, Width(begin, end)});
            begin = next;
            pen = 0.f;
            for (size_t k = next; k < upTo; ++k) pen += Advance(k);
        };
        for (size_t i = 0; i < n; ++i) {
            const uint32_t cp = text_[i].codepoint;
            if (cp == '\n') {
                // The '\n' itself belongs to neither line.
                close(i, i + 1, i + 1);
                continue;
            }
            const float adv = Advance(i);
            // Spaces may hang past the edge; only a visible character makes a line too long.
            if (wrap && !IsSpace(cp) && pen + adv > maxWidth && i > begin) {
                // The last run of spaces after something visible is where the line breaks.
                size_t runEnd = i;
                while (runEnd > begin && !IsBreakingSpace(text_[runEnd - 1].codepoint)) --runEnd;
                size_t runStart = runEnd;
                while (runStart > begin && IsBreakingSpace(text_[runStart - 1].codepoint)) --runStart;
                // If the run of spaces reaches back to the line's start, breaking there would
                // leave an empty line, so it does not count as a break point.
                if (runEnd > begin && runStart > begin) {
                    close(runStart, runEnd, i);
                } else {
                    // No character is dropped here. The i > begin test above gives each line at
                    // least one character, so even a box narrower than a glyph makes progress.
                    close(i, i, i);  // one word longer than the line: break between characters
                }
            }
            pen += adv;
        }
        // Added even when empty, so the result has at least one line and text ending in '\n' gets
        // a blank last one.
        lines.push_back(Line{begin, n, Width(begin, n)});
        return lines;
    }

private:
    const FontAtlas& font_;
    const std::vector<StyledChar>& text_;
    float scale_;
};

}  // namespace

TextLayoutResult TextLayout::Layout(const FontAtlas& font, const std::vector<StyledChar>& text,
                                    const TextLayoutOptions& o) {
    TextLayoutResult result;
    if (text.empty()) return result;
    const float scale = o.scale > 0.f ? o.scale : 1.f;
    const Breaker breaker(font, text, scale);
    // A box without width turns wrapping off; otherwise every visible character would start a new
    // line.
    const std::vector<Line> lines = breaker.Break(o.wrap && o.box.x > 0.f, o.box.x);

    const float ascender = font.Ascender() * scale;
    const float descender = font.Descender() * scale;
    const float lineStep = font.LineHeight() * scale * o.lineSpacing;
    // From the first line's ascender to the last line's descender. With ascender 16, descender -4,
    // step 24 and 3 lines this is 20 + 48 = 68.
    const float blockHeight = ascender - descender + lineStep * static_cast<float>(lines.size() - 1);
    const int alignment = static_cast<int>(o.alignment);
    // Relies on the numbering of TextAlign: MiddleRight is 5, giving column 2 and row 1.
    const int column = alignment % 3;  // 0 left, 1 centre, 2 right
    const int row = alignment / 3;     // 0 upper, 1 middle, 2 lower
    float top = o.box.y;
    // A block of 68 in a box of 100 gets its top at 84, leaving 16 above and 16 below.
    if (row == 1) top = 0.5f * (o.box.y + blockHeight);
    if (row == 2) top = blockHeight;

    float widest = 0.f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        float x = 0.f;
        if (column == 1) x = 0.5f * (o.box.x - line.width);
        if (column == 2) x = o.box.x - line.width;
        const float baseline = std::round(top - ascender - lineStep * static_cast<float>(li));
        float pen = 0.f;
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t cp = text[i].codepoint;
            if (!IsSpace(cp) && cp != '\r' && cp != '\n') {
                const Glyph& g = font.GlyphOrReplacement(cp);
                if (g.sizePx.x > 0.f && g.sizePx.y > 0.f) {
                    LaidGlyph lg;
                    // The vertical bearing is the glyph's top above the baseline, so taking off
                    // its height gives the bottom edge.
                    lg.rect = Vec4(std::round(x + pen + g.bearingPx.x * scale),
                                   std::round(baseline + (g.bearingPx.y - g.sizePx.y) * scale),
                                   g.sizePx.x * scale, g.sizePx.y * scale);
                    lg.uv = g.uv;
                    lg.color = text[i].color;
                    lg.codepoint = cp;
                    lg.line = static_cast<int>(li);
                    result.glyphs.push_back(lg);
                }
            }
            // Moves on for spaces and glyphs without a picture too. The pen stays unrounded, so
            // rounding errors do not add up along the line.
            pen += breaker.Advance(i);
        }
    }
    result.size = Vec2(widest, blockHeight);
    result.lineCount = static_cast<int>(lines.size());
    return result;
}

}  // namespace sq
