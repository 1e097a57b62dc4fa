#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

namespace sq {

class Sprite;

/// A picture widget: a sprite (or plain colour) stretched over its rectangle, optionally drawn
/// as a rounded card or a ring without any texture.
class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& t) {
        DescribeGraphic(t);
        t.Field("spritePath", &Image::spritePath)
            .Field("cornerRadius", &Image::cornerRadius)
            .Field("ringWidth", &Image::ringWidth)
            .Field("softness", &Image::softness)
            .Field("preserveAspect", &Image::preserveAspect);
    }

    /// Picture file under the asset root (empty = plain colour).
    std::string spritePath;
    /// The sprite shown (set from spritePath or by code).
    std::shared_ptr<Sprite> sprite;
    float cornerRadius = 0.f;  ///< canvas units; half the shorter side makes a circle or pill
    float ringWidth = 0.f;     ///< > 0 draws only a ring of this width
    float softness = 1.5f;     ///< edge blur in canvas units (soft shadows use more)
    bool preserveAspect = false;
};

}  // namespace sq
