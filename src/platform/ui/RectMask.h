#pragma once
#include "platform/core/Component.h"

namespace sq {

/// Clips what its object's children draw to the object's own widget rectangle (on screen, the
/// axis-aligned box round it), as a viewfinder clips what shows through it. Masks inside masks
/// clip to the overlap. It draws nothing itself and takes no pointer events.
class RectMask : public Component {
public:
    static constexpr const char* kTypeName = "RectMask";
    static void Describe(TypeBuilder<RectMask>& t);
};

}  // namespace sq
