#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace sq {

/// One character of a label with the colour it is drawn in.
struct StyledChar {
    uint32_t codepoint = 0;
    Color color;  ///< base or tag colour, alpha multiplied
};

/// Inline colour tags of text labels: `<color=#RRGGBB>` or `<color=#RRGGBBAA>` ... `</color>`,
/// nestable. A tag that is not one of these (or a closing tag with nothing open) is ordinary
/// text; a tag left open colours the rest of the text.
class ColorTags {
public:
    /// The characters of a UTF-8 text with their colours. Untagged characters take `base`; tagged
    /// ones take the tag's colour with its alpha times the base alpha, so fading a label fades
    /// its coloured words too. A fully transparent character still takes its place in the layout.
    static std::vector<StyledChar> Parse(std::string_view utf8, const Color& base);
    /// The text without its colour tags: what the player reads.
    static std::string Strip(std::string_view utf8);
};

}  // namespace sq
