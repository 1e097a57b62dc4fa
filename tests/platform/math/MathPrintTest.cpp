/*
 * Fixes the text that the math types print, since failure messages of other tests are read in this
 * form. The values go through the test library's own printer, so the stream operators must be
 * found from there, and printing must not change the settings of the stream.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/math/Math.h"

namespace sq {
namespace {

TEST(MathPrintTest, PrintsTypesReadablyForTestFailures) {
    struct Case {
        std::string printed;
        const char* expected;
    };
    // The quaternion prints w first, then its Euler angles. The matrix prints row by row, so the
    // translation ends the first three groups.
    const Case cases[] = {
        {::testing::PrintToString(Vec2{1, -2}), "(1, -2)"},
        {::testing::PrintToString(Vec3{1, 2.5f, 3}), "(1, 2.5, 3)"},
        {::testing::PrintToString(Vec4{1, 2, 3, 4}), "(1, 2, 3, 4)"},
        {::testing::PrintToString(Int2{7, -8}), "(7, -8)"},
        {::testing::PrintToString(FromEuler({0, 90, 0})),
         "quat(0.707106769, 0, 0.707106769, 0) euler(0, 90, 0)"},
        {::testing::PrintToString(TRS({1, 2, 3}, kQuatIdentity, {1, 1, 1})),
         "mat4[(1, 0, 0, 1), (0, 1, 0, 2), (0, 0, 1, 3), (0, 0, 0, 1)]"},
        {::testing::PrintToString(kColorRed), "Color(1, 0, 0, 1)"},
        {::testing::PrintToString(Rect(1, 2, 3, 4)), "Rect(1, 2, 3, 4)"},
        {::testing::PrintToString(Plane(kVecUp, 2.0f)), "Plane((0, 1, 0), 2)"},
        {::testing::PrintToString(Ray({0, 0, 0}, {0, 0, 3})), "Ray((0, 0, 0), (0, 0, 1))"},
        {::testing::PrintToString(Bounds{{1, 2, 3}, {4, 5, 6}}), "Bounds((1, 2, 3), (4, 5, 6))"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.printed, c.expected);
}

TEST(MathPrintTest, LeavesTheStreamPrecisionAlone) {
    std::ostringstream os;
    os.precision(3);
    // The vector uses nine digits, enough to tell any two floats apart; the plain number after it
    // must return to three.
    os << Vec2{1.0f / 3.0f, 0} << ' ' << 1.0 / 3.0;
    EXPECT_EQ(os.str(), "(0.333333343, 0) 0.333");
}

}  // namespace
}  // namespace sq
