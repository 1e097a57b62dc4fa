#include "platform/ui/RectMask.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

void RectMask::Describe(TypeBuilder<RectMask>& t) {
    t.Validate([](const RectMask& m) -> std::optional<std::string> {
        if (!m.gameObject().GetComponent<WidgetRect>()) return "a WidgetRect on the mask's own object (its rectangle clips)";
        return std::nullopt;
    });
}

}  // namespace sq
