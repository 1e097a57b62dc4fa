#pragma once
#include <cstdint>
#include <random>

namespace sq {

/// The game's one random generator; seed it for repeatable runs. Sequences are the same on every
/// standard library (mt19937 output is fixed by the standard; the mapping to ranges is ours).
class Random {
public:
    static void Seed(uint64_t seed);
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform in [min, max] (either order).
    static float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// Raw 32 random bits.
    static uint32_t Bits();

private:
    static std::mt19937& Engine();
};

}  // namespace sq
