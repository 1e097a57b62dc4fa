#pragma once
// Hints to the memory: the line holding `p` will be needed soon. The loops over a flock's
// tweens, animators and colliders ask ahead for what each item will touch, because those items
// lie all over the heap. Where the compiler has no such hint (none in the browser build does
// anything with it), nothing happens.
#include <cstddef>

namespace sq {

/// Bytes in a cache line on the machines we tune for.
inline constexpr std::size_t kCacheLine = 64;

/// The line will be read soon.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

/// The line will be read and written soon.
inline void PrefetchToWrite(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 1, 3);
#else
    (void)p;
#endif
}

}  // namespace sq
