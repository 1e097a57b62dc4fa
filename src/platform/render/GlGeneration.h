#pragma once
#include <cstdint>

namespace sq {

/// Counts GL contexts made by this process. GPU objects remember the count they were made under:
/// names from an earlier (destroyed) context are forgotten, never deleted or drawn, and caches of
/// GPU copies (meshes, textures, targets, glyph atlases) make fresh ones for the new context.
uint64_t GlGeneration();
/// Called by GlContext when a new context is current.
void BumpGlGeneration();

}  // namespace sq
