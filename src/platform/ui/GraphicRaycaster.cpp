#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/FieldJson.h"

namespace sq {

void GraphicRaycaster::Describe(TypeBuilder<GraphicRaycaster>& t) {
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace sq
