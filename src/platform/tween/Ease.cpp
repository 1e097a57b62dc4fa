#include "platform/tween/Ease.h"

// tweeny's headers need the fixed-width integer types declared first.
#include <cstdint>

#include <tweeny/easing.h>

namespace sq {

float EaseAt(Ease ease, float t) {
    // The ends are pinned: some curves (out-expo: 1 - 2^-10 at t = 1) only approach them, and a
    // finished tween must land on its end value exactly.
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
    }
    return t;
}

}  // namespace sq
