#pragma once

namespace sq {

/// Registers the rendering component types and the scene files' "model" object key
/// ("model": "models/tree.gltf" builds the model's nodes as children of the object).
void RegisterRenderTypes();

}  // namespace sq
