/*
 * Holds one process-wide count that starts at 0 and rises by one per bump.
 */
#include "platform/render/GlGeneration.h"

namespace sq {
namespace {
uint64_t g_generation = 0;
}

uint64_t GlGeneration() { return g_generation; }
void BumpGlGeneration() { ++g_generation; }

}  // namespace sq
