#include "platform/core/Random.h"

namespace sq {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(5489u);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(static_cast<uint32_t>(seed ^ (seed >> 32)));
}

uint32_t Random::Bits() { return static_cast<uint32_t>(Engine()()); }

float Random::Value() {
    // 24 bits fill a float mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    constexpr float kScale = 1.0f / 16777215.0f;
    return static_cast<float>(Bits() >> 8) * kScale;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the result unbiased enough for gameplay and identical everywhere.
    const uint64_t r = (static_cast<uint64_t>(Bits()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

}  // namespace sq
