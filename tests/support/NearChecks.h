#pragma once
// Colour and vector checks within float noise, with the failing check named.
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "support/Tolerances.h"

namespace sq::test {

inline void ExpectColorNear(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, kPosTolerance) << what;
    EXPECT_NEAR(got.g, want.g, kPosTolerance) << what;
    EXPECT_NEAR(got.b, want.b, kPosTolerance) << what;
    EXPECT_NEAR(got.a, want.a, kPosTolerance) << what;
}

inline void ExpectVecNear(Vec3 got, Vec3 want, const char* what, float tolerance = kPosTolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace sq::test
