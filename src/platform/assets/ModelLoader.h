#pragma once

#include "platform/assets/ModelData.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace sq {

class AssetRoot;

// Reads glTF 2.0 models (.gltf with embedded or external buffers and pictures, or .glb) into
// ModelData, converted to the game's left-handed space (see ModelData.h).
class ModelLoader {
public:
    // Loads a model from the assets root. Every file it refers to must lie inside the root too.
    // Throws AssetError, naming the file and what was expected, for a missing or malformed file, a
    // missing buffer or picture, data outside its buffer, a primitive that is not made of
    // triangles, or a required glTF extension the loader does not know.
    static ModelData Load(const AssetRoot& root, std::string_view path);
    // Reads a model from bytes already in memory, taken to be the file at `path` (its buffers and
    // pictures are looked up next to it); throws AssetError like Load.
    static ModelData Parse(const AssetRoot& root, std::string_view path, std::span<const std::uint8_t> bytes);

private:
    static ModelData Read(const AssetRoot& root, const std::string& file, std::span<const std::uint8_t> bytes);
};

} // namespace sq
