#pragma once

namespace sq {

/// Registers the play's guidance and ending (first-play hints, the closing card).
void RegisterStoryTypes();

}  // namespace sq
