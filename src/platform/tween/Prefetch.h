#pragma once
// A hint to the memory (internal to the tween folder): the line holding `p` will be read soon.
// The phase that plays a flock's tweens asks ahead for what each will read; where the compiler
// has no such hint, nothing happens.

namespace sq {

inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace sq
