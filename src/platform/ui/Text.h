#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace sq {

/// Horizontal and vertical placement of text in its rectangle.
enum class TextAlign : int32_t {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

/// A text label: words wrap inside its rectangle, '\n' breaks lines, and inline colour tags
/// `<color=#RRGGBB>` / `<color=#RRGGBBAA>` ... `</color>` colour parts of the text (a fully
/// transparent part is hidden but keeps its place).
class Text : public Graphic {
public:
    static constexpr const char* kTypeName = "Text";
    static void Describe(TypeBuilder<Text>& t);
    Text() { raycastTarget = false; }

    /// What the label says; may hold colour tags (see ColorTags).
    std::string text;
    float fontSize = 40.f;           ///< canvas units
    std::string font = "ui";         ///< "ui" (Quicksand Bold) or "icons" (Material Icons)
    TextAlign alignment = TextAlign::MiddleCenter;
    float lineSpacing = 1.f;

    /// Width and height the text needs on lines broken only at '\n', canvas units.
    Vec2 preferredSize() const;
    /// Height the text needs when wrapped at its rectangle's width, canvas units.
    float preferredHeight() const;
};

}  // namespace sq
