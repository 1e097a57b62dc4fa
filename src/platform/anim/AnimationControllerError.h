#pragma once
#include "platform/assets/ContentError.h"

namespace sq {

/// An animation controller file that could not be loaded: the content error every content reader
/// throws ("<file>: <JSON path>: expected <what would fit>", e.g. "states[2].events[0].time").
using AnimationControllerError = ContentError;

}  // namespace sq
