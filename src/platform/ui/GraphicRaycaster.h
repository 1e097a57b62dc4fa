#pragma once
#include "platform/core/Component.h"

namespace sq {

/// The pointer hit-tester of a canvas: a canvas takes pointer events only with one of these.
class GraphicRaycaster : public Component {
public:
    static constexpr const char* kTypeName = "GraphicRaycaster";
    static void Describe(TypeBuilder<GraphicRaycaster>& t);
    /// Skip widgets turned away from the viewer (their front faces away from the screen).
    bool ignoreReversedGraphics = true;
};

}  // namespace sq
