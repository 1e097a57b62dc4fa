/*
 * Adds the button, slider and raw image types to those of RegisterUiTypes, one Ensure call per
 * type.
 */
#include "platform/ui/UiWidgetTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"

namespace sq {

void RegisterUiWidgetTypes() {
    TypeRegistry::Ensure<Button>();
    TypeRegistry::Ensure<Slider>();
    TypeRegistry::Ensure<RawImage>();
}

}  // namespace sq
