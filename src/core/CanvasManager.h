#pragma once
#include "platform/core/Component.h"

namespace sq {

/// Marks the scene's main UI canvas; it has no fields and no behaviour.
class CanvasManager : public Component {
public:
    static constexpr const char* kTypeName = "CanvasManager";
};

}  // namespace sq
