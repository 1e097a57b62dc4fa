#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/ColorTags.h"
#include "platform/ui/Text.h"

namespace sq {

class FontAtlas;

/// How a label's characters are placed in their box.
struct TextLayoutOptions {
    Vec2 box{0.f};                            ///< box size, pixels
    TextAlign alignment = TextAlign::UpperLeft;
    float lineSpacing = 1.f;                  ///< times the font's line height
    bool wrap = true;                         ///< break lines at spaces to fit the box width
    float scale = 1.f;                        ///< glyph size relative to the atlas's pixel size
};

/// One placed character with a picture (spaces and line breaks have none).
struct LaidGlyph {
    Vec4 rect{0.f};  ///< x, y, w, h in pixels from the box's bottom-left
    Vec4 uv{0.f};    ///< in the font atlas: u0, v0 bottom-left, u1, v1 top-right
    Color color;
    uint32_t codepoint = 0;
    int line = 0;
};

/// Placed characters of a whole label.
struct TextLayoutResult {
    /// Every character with a picture, transparent ones included (they keep their place).
    std::vector<LaidGlyph> glyphs;
    /// Width of the widest line (trailing spaces left out) and height of the block, pixels.
    Vec2 size{0.f};
    int lineCount = 0;
};

/// Lays out styled text with a font atlas: '\n' breaks lines, words wrap at spaces inside the
/// box width (a word longer than the line breaks between characters), lines align in the box.
/// Glyphs land on whole pixels. Needs no GL.
class TextLayout {
public:
    /// Places the characters in the box.
    static TextLayoutResult Layout(const FontAtlas& font, const std::vector<StyledChar>& text,
                                   const TextLayoutOptions& options);
};

}  // namespace sq
