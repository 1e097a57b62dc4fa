#pragma once

namespace sq {

/// Registers the quest component types with the scene's type registry.
void RegisterQuestTypes();

}  // namespace sq
