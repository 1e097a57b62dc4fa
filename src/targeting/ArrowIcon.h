#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

/// The quest arrow on the screen edge: a widget of a screen-overlay canvas, placed in screen
/// pixels and turned about the screen's normal. It hides itself on its first frame; the arrow
/// manager shows it while the quest giver is out of view.
class WidgetRect;

class ArrowIcon : public Component {
  public:
    static constexpr const char* kTypeName = "ArrowIcon";
    static void Describe(TypeBuilder<ArrowIcon>& t);

    /// Puts the arrow's pivot at a world position: screen pixels from the bottom-left (z unused).
    /// The drawn arrow, a child widget (optional). The arrow's own turn mirrors left and right
    /// (see RotateToDirection), so the glyph is turned and placed to make up for it: pointing
    /// down at rest, it always points from the screen's middle towards the giver, `_glyphInset`
    /// canvas units inside the exit point, whichever edge that is on.
    Ref<WidgetRect> _glyph{"_glyph"};
    float _glyphInset = 0.f;

    void MoveIcon(Vec3 posInput);
    /// Turns the arrow by the angle between screen up and the direction (negative towards the
    /// left).
    void RotateToDirection(Vec2 directionInput);
    /// Destroys the arrow's own object.
    void DestroyArrow();

    void OnFirstFrame() override;

  private:
    /// Unsigned angle in degrees between up and the direction, negated when it points left; 0 for
    /// a zero direction.
    static float DirectionToAngle(Vec3 direction);
};

}  // namespace sq
