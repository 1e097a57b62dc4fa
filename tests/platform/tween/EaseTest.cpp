// Ease curves: values at a few points against the curves' closed forms, pinned ends.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace sq::test {
namespace {

TEST(EaseTest, CurvesMatchTheirClosedForms) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.75f, 0.75f},
        {Ease::OutQuad, 0.5f, 0.75f},  // 1 - (1 - t)^2
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutCubic, 0.5f, 0.875f},  // 1 - (1 - t)^3
        {Ease::OutCubic, 0.25f, 0.578125f},
        {Ease::OutExpo, 0.1f, 0.5f},  // 1 - 2^(-10 t)
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutQuart, 0.25f, 0.03125f},  // 8 t^4 below the middle
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.75f, 0.96875f},    // 1 - 8 (1 - t)^4 above it
        {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi t)) / 2
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.75f, 0.85355339f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(EaseAt(c.ease, c.t), c.expected)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
    }
}

TEST(EaseTest, EndsArePinnedAndDefaultIsOutQuad) {
    const Ease all[] = {Ease::Linear,     Ease::OutExpo, Ease::OutCubic,
                        Ease::InOutQuart, Ease::OutQuad, Ease::InOutSine};
    for (Ease e : all) {
        // Out-expo only approaches 1 (1 - 2^-10 at t = 1): a finished tween must still land.
        EXPECT_EQ(EaseAt(e, 1.f), 1.f) << static_cast<int>(e);
        EXPECT_EQ(EaseAt(e, 0.f), 0.f) << static_cast<int>(e);
        EXPECT_EQ(EaseAt(e, 1.5f), 1.f) << static_cast<int>(e);
        EXPECT_EQ(EaseAt(e, -0.5f), 0.f) << static_cast<int>(e);
    }
    EXPECT_EQ(Ease::Default, Ease::OutQuad);
    EXPECT_FLOAT_EQ(EaseAt(Ease::Default, 0.5f), 0.75f);
}

}  // namespace
}  // namespace sq::test
