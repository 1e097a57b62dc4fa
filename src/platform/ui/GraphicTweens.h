#pragma once
// Tweens of a widget's colour, beside the widgets they move (the tween module knows no UI), e.g.
//   Tweens::Alpha(flash, 1.f, 0.05f).SetEase(Ease::OutExpo).SetLoops(2, LoopType::Yoyo);
// They work as every tween of Tweens.h: start values are read when the tween starts, and the
// tween ends with the graphic.
#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace sq {

class Graphic;

namespace Tweens {

/// A widget's colour, all four channels.
Tween Color(Graphic& graphic, ::sq::Color to, float duration);
/// A widget's colour alpha (its r, g, b stay as they are).
Tween Alpha(Graphic& graphic, float to, float duration);

}  // namespace Tweens
}  // namespace sq
