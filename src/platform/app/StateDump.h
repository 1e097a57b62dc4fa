#pragma once
#include <nlohmann/json.hpp>

namespace sq {

class Scene;

/// The scene's state as JSON: frame and time, every live object (path, active flags, world
/// position and rotation, each component's type, enabled flag and registered fields), templates
/// by path, and the log.
nlohmann::json DumpState(const Scene& scene, bool includeLog = true);

}  // namespace sq
