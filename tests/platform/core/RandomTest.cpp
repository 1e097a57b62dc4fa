// The seedable random generator: repeatable sequences and range bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace sq {
namespace {

std::vector<uint32_t> Draw(uint64_t seed, int n) {
    Random::Seed(seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Bits());
    return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    EXPECT_EQ(Draw(42, 100), Draw(42, 100));
    EXPECT_NE(Draw(42, 100), Draw(43, 100));
    // Seeds differing only in the high 32 bits give different sequences too.
    EXPECT_NE(Draw(1, 10), Draw((uint64_t{1} << 32) | 1u, 10));

    Random::Seed(7);
    const float v = Random::Value();
    const int i = Random::Range(0, 1000);
    const float f = Random::Range(-5.f, 5.f);
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), v);
    EXPECT_EQ(Random::Range(0, 1000), i);
    EXPECT_EQ(Random::Range(-5.f, 5.f), f);
}

TEST(RandomTest, TheGeneratorIsTheStandardMersenneTwister) {
    // The standard fixes the 10000th output of mt19937 seeded with 5489: every library agrees.
    Random::Seed(5489);
    uint32_t last = 0;
    for (int k = 0; k < 10000; ++k) last = Random::Bits();
    EXPECT_EQ(last, 4123659995u);
}

TEST(RandomTest, IntegerRangesStayInBoundsAndReachBothEnds) {
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {{0, 2}, {-3, 4}, {10, 11}, {-1000, -990}, {0, 7}};
    constexpr int kDraws = 4000;  // enough to reach both ends of every range above
    Random::Seed(123);
    for (const Case& c : cases) {
        bool sawMin = false;
        bool sawMax = false;
        for (int k = 0; k < kDraws; ++k) {
            const int v = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            sawMin = sawMin || v == c.min;
            sawMax = sawMax || v == c.maxExclusive - 1;
        }
        EXPECT_TRUE(sawMin) << c.min << ".." << c.maxExclusive;
        EXPECT_TRUE(sawMax) << c.min << ".." << c.maxExclusive;
    }
    // Empty or reversed ranges give the minimum; the widest range does not overflow.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int k = 0; k < 100; ++k) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangesStayInBoundsInEitherOrder) {
    Random::Seed(99);
    for (int k = 0; k < 2000; ++k) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        const float a = Random::Range(2.f, 3.f);
        ASSERT_GE(a, 2.f);
        ASSERT_LE(a, 3.f);
        const float b = Random::Range(3.f, 2.f);
        ASSERT_GE(b, 2.f);
        ASSERT_LE(b, 3.f);
    }
}

}  // namespace
}  // namespace sq
