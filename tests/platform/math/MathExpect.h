#pragma once
// Comparisons for math tests that print both sides on failure.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"
#include "support/Tolerances.h"

namespace sq::test {

template <typename V>
::testing::AssertionResult VecNear(const V& actual, const V& expected,
                                   float tolerance = kVecTolerance) {
    for (int i = 0; i < V::length(); ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// True when a and b turn every vector the same way (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                               float toleranceDeg = kAngleToleranceDeg) {
    const float angle = AngleBetween(actual, expected);
    if (angle <= toleranceDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " degrees";
}

}  // namespace sq::test
