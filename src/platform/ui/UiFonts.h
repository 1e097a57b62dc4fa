#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace sq {

class FontAtlas;

/// The UI's typefaces by name, read from the asset root: "ui" is Quicksand Bold (DejaVu Sans for
/// characters it lacks, then Material Icons, so an icon can sit inside a sentence), "icons" is
/// Material Icons (a label's text is the icon's code point, e.g. "\ue412" for the camera).
/// Glyph atlases are made per font and pixel size on first use and kept; an atlas that lacks a
/// character it is asked for is made again with it. Needs no GL.
class UiFonts {
public:
    /// The font names labels use.
    static constexpr const char* kUi = "ui";
    static constexpr const char* kIcons = "icons";
    /// Atlases are made at most this big, pixels per em; larger text scales its glyphs up.
    static constexpr int kMaxPixelSize = 256;

    /// Asset paths of a font's files, main file first; empty for an unknown name.
    static std::vector<std::string> Files(std::string_view font);
    /// The atlas of a font at a pixel size (clamped to 1..kMaxPixelSize) that holds at least
    /// `codepoints`. Throws std::runtime_error naming the font when it cannot be loaded (an
    /// unknown name, no asset root, a missing file).
    static std::shared_ptr<const FontAtlas> Atlas(std::string_view font, int pixelSize,
                                                  const std::vector<uint32_t>& codepoints);
    /// The pixel size an atlas is made at for text of `pixels` pixels per em.
    static int AtlasPixelSize(float pixels);
    /// Size a text needs in canvas units at a font size (colour tags left out): the widest line
    /// and the height of all lines. With wrapWidth > 0 lines wrap at that width. `pixelsPerUnit`
    /// is the canvas scale the text is drawn at (measuring matches drawing there). A font that
    /// cannot be loaded measures (0, 0) and logs an error once.
    static Vec2 PreferredSize(std::string_view text, std::string_view font, float fontSize,
                              float lineSpacing = 1.f, float wrapWidth = 0.f, float pixelsPerUnit = 1.f);
    /// Forgets every atlas (the next use makes them again).
    static void Clear();
};

}  // namespace sq
