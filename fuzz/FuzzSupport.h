#pragma once
// Shared bits of the fuzz targets: the repository's asset folder (set at build time) and quiet
// logging, so millions of refused inputs don't flood the console.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/AssetRoot.h"

namespace sq::fuzz {

/// The repository's assets, the root every target loads from.
const AssetRoot& Assets();

/// Silences the log echo and picks SDL's silent drivers; call once from LLVMFuzzerInitialize.
void QuietRuntime();

/// The input as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace sq::fuzz
