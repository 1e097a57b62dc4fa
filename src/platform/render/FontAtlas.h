#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/PixelBuffer.h"

namespace sq {

class Texture;

// Which fonts and characters go into an atlas.
struct FontAtlasSettings {
    std::string path;                          // TTF/OTF file
    int pixelSize = 32;                        // em size in pixels
    bool includeLatin1 = true;                 // U+00A0..U+00FF besides ASCII 32..126
    std::vector<uint32_t> extraCodepoints;     // more characters (icons, curly quotes, ...)
    std::vector<std::string> fallbackPaths;    // fonts tried in turn for characters `path` lacks
};

// One rasterised character.
struct Glyph {
    uint32_t codepoint = 0;
    glm::vec2 sizePx{0.0f};     // bitmap width and height
    glm::vec2 bearingPx{0.0f};  // from the pen on the baseline to the bitmap's left and top edges
    float advancePx = 0.0f;     // pen movement to the next character
    glm::vec4 uv{0.0f};         // u0, v0 at the bitmap's bottom-left; u1, v1 top-right
    int fontIndex = 0;          // 0 = main font, 1.. = fallbacks in order
};

// Where one character lands when a string is laid out (feed it to SpriteBatch).
struct GlyphQuad {
    glm::vec4 rectPx{0.0f};  // x, y, w, h from the bottom-left
    glm::vec4 uv{0.0f};      // as in Glyph
    uint32_t codepoint = 0;
};

// Characters of a font rasterised with FreeType into one R8 coverage atlas, with metrics,
// measuring and layout of UTF-8 text (y up, baseline based). The pixels stay on the CPU, so
// measuring and layout need no GL; the texture is made on first use. Throws std::runtime_error
// naming the file when a font cannot be read, and std::invalid_argument for a bad pixel size.
class FontAtlas {
public:
    explicit FontAtlas(const FontAtlasSettings& settings);
    FontAtlas(const std::string& path, int pixelSize);
    ~FontAtlas();
    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph of a code point, or null when it was not rasterised.
    const Glyph* Find(uint32_t codepoint) const;
    // The glyph of a code point, else the replacement glyph (U+FFFD, else '?', else blank).
    const Glyph& GlyphOrReplacement(uint32_t codepoint) const;
    // Width of the widest line and height of all lines (line height each) at `scale`.
    glm::vec2 Measure(std::string_view utf8, float scale = 1.0f) const;
    // Quads of every visible character; the first line's baseline starts at `baselinePx`, later
    // lines ('\n') go down by the line height. Positions are snapped to whole pixels.
    std::vector<GlyphQuad> Layout(std::string_view utf8, const glm::vec2& baselinePx,
                                  float scale = 1.0f) const;

    // Distance between baselines, pixels.
    float LineHeight() const { return lineHeight_; }
    // Highest extent above the baseline, pixels.
    float Ascender() const { return ascender_; }
    // Lowest extent below the baseline, pixels (negative).
    float Descender() const { return descender_; }
    // Em size the glyphs were rasterised at.
    int PixelSize() const { return pixelSize_; }
    // Requested code points that no font had (drawn as the replacement glyph).
    const std::vector<uint32_t>& MissingCodepoints() const { return missing_; }
    // The coverage atlas on the CPU (1 channel, row 0 = v 0).
    const PixelBuffer& AtlasPixels() const { return pixels_; }
    // The atlas as an R8 GPU texture, uploaded on the first call (needs a current GL context).
    const Texture& AtlasTexture() const;

private:
    int pixelSize_ = 0;
    float lineHeight_ = 0.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph blank_;  // last resort when a font has neither U+FFFD nor '?'
    uint32_t replacement_ = '?';
    std::vector<uint32_t> missing_;
    PixelBuffer pixels_;
    mutable std::unique_ptr<Texture> texture_;
};

}  // namespace sq
