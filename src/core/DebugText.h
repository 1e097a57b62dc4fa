#pragma once
#include <string>

#include "platform/core/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Text;

/// A text label on screen that collects debug text.
class DebugText : public Singleton<DebugText> {
public:
    static constexpr const char* kTypeName = "DebugText";
    static void Describe(TypeBuilder<DebugText>& t);

    /// Where the debug text is shown.
    Ref<Text> m_Text;

    /// Appends the text to the label as it is (no separator).
    void ShowDebugOnScreen(std::string textInput);
};

}  // namespace sq
