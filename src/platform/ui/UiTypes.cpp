#include "platform/ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

void RegisterUiTypes() {
    TypeRegistry::Ensure<WidgetRect>();
    TypeRegistry::Ensure<Canvas>();
    TypeRegistry::Ensure<GraphicRaycaster>();
    TypeRegistry::Ensure<Image>();
    TypeRegistry::Ensure<RectMask>();
    TypeRegistry::Ensure<Text>();
}

}  // namespace sq
