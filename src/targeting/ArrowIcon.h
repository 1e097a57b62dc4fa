#pragma once
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

/// The quest arrow on the screen edge: a widget of a screen-overlay canvas, placed in screen
/// pixels and turned about the screen's normal. It hides itself on its first frame; the arrow
/// manager shows it while the quest giver is out of view.
class ArrowIcon : public Component {
  public:
    static constexpr const char* kTypeName = "ArrowIcon";
    static void Describe(TypeBuilder<ArrowIcon>& t);

    /// Puts the arrow's pivot at a world position: screen pixels from the bottom-left (z unused).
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
