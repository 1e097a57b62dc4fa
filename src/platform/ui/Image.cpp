#include "platform/ui/Image.h"

#include "platform/core/FieldJson.h"

namespace sq {

void Image::Describe(TypeBuilder<Image>& t) {
    DescribeGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("ringWidth", &Image::ringWidth)
        .Field("softness", &Image::softness)
        .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace sq
