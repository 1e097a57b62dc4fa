#pragma once
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace sq {

/// A picture widget: a sprite (or plain colour) stretched over its rectangle, optionally drawn
/// as a rounded card, a ring or a soft blot (a shadow) without any texture.
class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& t);

    /// The picture shown, tinted by the colour (null = plain colour). Scene files give its asset
    /// path ("pictures/quest_bird.png").
    std::shared_ptr<Sprite> sprite;
    float cornerRadius = 0.f;  ///< canvas units; half the shorter side makes a circle or pill
    float ringWidth = 0.f;     ///< > 0 draws only a ring of this width, canvas units
    float softness = 1.5f;     ///< edge blur in canvas units (soft shadows use more)
    /// Shrinks the picture to keep the sprite's proportions inside the rectangle, placed by the
    /// rectangle's pivot.
    bool preserveAspect = false;
};

}  // namespace sq
