#pragma once

namespace sq {

/// Registers the photo-camera component types with the scene's type registry.
void RegisterCameraTypes();

}  // namespace sq
