#include "story/StoryTypes.h"

#include "platform/core/TypeRegistry.h"
#include "story/FirstPlayHints.h"
#include "story/QuestEnding.h"

namespace sq {

void RegisterStoryTypes() {
    TypeRegistry::Ensure<FirstPlayHints>();
    TypeRegistry::Ensure<QuestEnding>();
}

}  // namespace sq
